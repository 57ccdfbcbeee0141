// Settings panel layout on the 1262 x 1120 template: rows at 280, 380, 480, 580 and 680,
// their strips from the 1262 x 65 row template with the label at x 90 and the value
// ending at x 1172; apply at x 94..192 and cancel at 1066..1162, both at y 830..928.
#include "panels/settings_panel.h"

#include "assets/sprite_numbers.h"
#include "display/screen_modes.h"
#include "platform/drawing.h"
#include "platform/sprite.h"
#include "settings/game_settings.h"
#include "settings/languages.h"
#include "settings/resolutions.h"
#include "settings/text_table.h"
#include "settings/upper_case.h"

Panel SettingsPanel;
std::vector<LanguageStrip> LanguageStrips;

namespace {

constexpr int kFrameWidth = 1262;
constexpr int kFrameHeight = 1120;
constexpr int kRows[kSettingsRows + 1] = {0, 280, 380, 480, 580, 680};
constexpr int kRowLeft = 90;
constexpr int kRowRight = 1172;

// The fixed strips: music on and off, sound effects on and off, and the three screen
// modes, each normal and hovered (the hover strip is one higher).
constexpr SpriteId kMusicOn = 44;
constexpr SpriteId kMusicOff = 46;
constexpr SpriteId kSoundsOn = 48;
constexpr SpriteId kSoundsOff = 50;
constexpr SpriteId kModeWindowed = 52;
constexpr SpriteId kModeFullscreen = 54;
constexpr SpriteId kModeBorderless = 56;
struct FixedStrip {
    SpriteId sprite;
    const char* labelKey;
    const char* valueKey;
};
constexpr FixedStrip kFixedStrips[] = {
    {kMusicOn, "tSettingsMUSIC", "tSettingsON"},
    {kMusicOff, "tSettingsMUSIC", "tSettingsOFF"},
    {kSoundsOn, "tSettingsSOUNDFX", "tSettingsON"},
    {kSoundsOff, "tSettingsSOUNDFX", "tSettingsOFF"},
    {kModeWindowed, "tSettingsSCREENMODE", "tSettingsWINDOWED"},
    {kModeFullscreen, "tSettingsSCREENMODE", "tSettingsFULLSCREEN"},
    {kModeBorderless, "tSettingsSCREENMODE", "tSettingsBORDERLESS"},
};

int stripWidth = 0;
int stripHeight = 0;

// One row strip: the label on the left, the value right-aligned, both in one colour.
SpriteId MakeRowStrip(SpriteId id, const char* labelKey, const std::string& value,
                      platform::Rgba colour) {
    platform::FreeSprite(id);
    id = platform::CopySprite(kSpriteRowStripTemplate, id);
    if (id == platform::kNoSprite) return id;
    if (platform::StartDrawing(id)) {
        platform::DrawingFont(4);
        platform::DrawText(kRowLeft, 0, Text(labelKey), colour);
        platform::DrawText(kRowRight - platform::TextWidth(value), 0, value, colour);
        platform::StopDrawing();
    }
    platform::ZoomSprite(id, stripWidth, stripHeight);
    return id;
}

void MakeStrips() {
    for (const FixedStrip& strip : kFixedStrips) {
        const std::string& value = Text(strip.valueKey);
        MakeRowStrip(strip.sprite, strip.labelKey, value, TextColour);
        MakeRowStrip(strip.sprite + 1, strip.labelKey, value, HoverColour);
    }
    // Strips of an earlier build are released before their numbers are handed out anew.
    for (ResolutionEntry& entry : ResolutionList) {
        for (SpriteId* strip : {&entry.Normal, &entry.Highlighted, &entry.Disabled}) {
            platform::FreeSprite(*strip);
            *strip = platform::kNoSprite;
        }
    }
    for (ResolutionEntry& entry : ResolutionList)
        entry.Normal =
            MakeRowStrip(platform::kNewSprite, "tSettingsRESOLUTION", entry.Text, TextColour);
    for (ResolutionEntry& entry : ResolutionList)
        entry.Highlighted =
            MakeRowStrip(platform::kNewSprite, "tSettingsRESOLUTION", entry.Text, HoverColour);
    for (ResolutionEntry& entry : ResolutionList)
        entry.Disabled =
            MakeRowStrip(platform::kNewSprite, "tSettingsRESOLUTION", entry.Text, DisabledColour);
    for (const LanguageStrip& strip : LanguageStrips) {
        platform::FreeSprite(strip.normal);
        platform::FreeSprite(strip.hover);
    }
    LanguageStrips.assign(LanguageList.Entries.size(), LanguageStrip{});
    for (size_t n = 0; n < LanguageStrips.size(); ++n)
        LanguageStrips[n].normal =
            MakeRowStrip(platform::kNewSprite, "tSettingsLANGUAGE",
                         UpperCase(LanguageList.Entries[n].Name), TextColour);
    for (size_t n = 0; n < LanguageStrips.size(); ++n)
        LanguageStrips[n].hover =
            MakeRowStrip(platform::kNewSprite, "tSettingsLANGUAGE",
                         UpperCase(LanguageList.Entries[n].Name), HoverColour);
}

LanguageStrip CurrentLanguageStrip() {
    const int cursor = LanguageList.Cursor;
    if (cursor < 0 || cursor >= static_cast<int>(LanguageStrips.size())) return {};
    return LanguageStrips[static_cast<size_t>(cursor)];
}

const ResolutionEntry& EditedResolution() {
    int index = Settings.EditResolution;
    if (index < 0 || index > kResolutionLastIndex) index = 0;
    return ResolutionList[static_cast<size_t>(index)];
}

// The hit rectangles, from the panel's rest position.
void MeasureRows(int w, int h) {
    Panel& panel = SettingsPanel;
    const int restTop = RestTop(panel.state);
    auto x = [&](int value) { return panel.state.x + w * value / kFrameWidth; };
    auto y = [&](int value) { return restTop + h * value / kFrameHeight; };
    for (int k = 1; k <= kSettingsRows; ++k) {
        panel.slots[k].hitLeft = x(kRowLeft);
        panel.slots[k].hitRight = x(kRowRight);
        panel.slots[k].hitTop = y(kRows[k]);
    }
    panel.slots[kSettingsApply] = {0, 0, 0, x(94), y(830), x(192), y(928)};
    panel.slots[kSettingsCancel] = {0, 0, 0, x(1066), y(830), x(1162), y(928)};
}

}  // namespace

void BuildSettings(bool first) {
    Panel& panel = SettingsPanel;
    panel.count = kSettingsCancel;
    panel.firstStrip = 0;  // the rows choose their strips themselves
    if (StartPanel(kSpriteSettings, kSpriteSettingsTemplate)) {
        DrawTitle("tSettingsTITLE", 5, 125);
        EndPanelDrawing();
        FitPanel(kSpriteSettings, FitRule::Integer65);
        if (first) {
            PlacePanel(panel.state, PanelKind::Bottom, kSpriteSettings);
            MeasureRows(platform::SpriteWidth(kSpriteSettings),
                        platform::SpriteHeight(kSpriteSettings));
        }
    }
    const int w = platform::SpriteWidth(kSpriteSettings);
    const int h = platform::SpriteHeight(kSpriteSettings);
    stripWidth = w;
    stripHeight = w * 65 / kFrameWidth;
    MakeStrips();
    const SpriteId placeholders[kSettingsRows + 1] = {0,
                                                      CurrentLanguageStrip().normal,
                                                      kMusicOn,
                                                      kSoundsOn,
                                                      kModeWindowed,
                                                      ResolutionList[0].Highlighted};
    for (int k = 1; k <= kSettingsRows; ++k) {
        ButtonSlot& slot = panel.slots[k];
        slot.x = panel.state.x;
        slot.y = panel.state.y + h * kRows[k] / kFrameHeight;
        slot.sprite = placeholders[k];
        slot.hitBottom = slot.hitTop + platform::SpriteHeight(slot.sprite);
    }
}

void OpenSettings() {
    SettingsPanel.state.hover = 0;
    SelectLanguage(Settings.Language);
    CopySavedToEdited(Settings);
    SelectRowSprites(0);
    SettingsPanel.state.slide = kSlideFrames;
}

void SelectRowSprites(int row) {
    ButtonSlot* slots = SettingsPanel.slots.data();
    const bool musicOn = Settings.EditMusic == 1;
    const bool soundsOn = Settings.EditSounds == 1;
    slots[1].sprite = row == 1 ? CurrentLanguageStrip().hover : CurrentLanguageStrip().normal;
    slots[2].sprite = (musicOn ? kMusicOn : kMusicOff) + (row == 2 ? 1 : 0);
    slots[3].sprite = (soundsOn ? kSoundsOn : kSoundsOff) + (row == 3 ? 1 : 0);
    const int mode = Settings.EditGameScreen;
    if (mode >= Fullscreen && mode <= Borderless) {
        const SpriteId modes[] = {kModeFullscreen, kModeWindowed, kModeBorderless};
        slots[4].sprite = modes[mode] + (row == 4 ? 1 : 0);
    }
    const ResolutionEntry& resolution = EditedResolution();
    slots[5].sprite = row == 5 ? resolution.Highlighted : resolution.Normal;
    // Only a window has a size to choose: otherwise the row shows its value greyed.
    if (mode != Windowed) slots[5].sprite = resolution.Disabled;
}

void UpdateSettingsHover(int mx, int my) {
    PanelState& state = SettingsPanel.state;
    if (state.slide != 0) return;
    int k = kSettingsCancel + 1;
    for (int slot = 1; slot <= kSettingsCancel; ++slot) {
        if (HitTest(SettingsPanel.slots[slot], mx, my)) {
            k = slot;
            break;
        }
    }
    const bool rowLit = state.hover >= 1 && state.hover <= kSettingsRows;
    if (k <= 4 || (k == 5 && Settings.EditGameScreen == Windowed)) {
        if (state.hover != k) {
            state.hover = k;
            SelectRowSprites(k);
        }
    } else if (k == kSettingsApply || k == kSettingsCancel) {
        if (rowLit) SelectRowSprites(0);
        state.hover = k;
    } else {
        // Off every row, or on the greyed window size.
        if (rowLit) SelectRowSprites(0);
        state.hover = 0;
    }
}

Action ClickSettings() {
    PanelState& state = SettingsPanel.state;
    if (state.slide != 0) return Action::None;
    switch (state.hover) {
        case 1:
            NextLanguage();
            if (const LanguageInfo* language = CurrentLanguage())
                Settings.EditLanguage = language->Id;
            break;
        case 2:
            Settings.EditMusic = Settings.EditMusic == 1 ? 0 : 1;
            break;
        case 3:
            Settings.EditSounds = Settings.EditSounds == 1 ? 0 : 1;
            break;
        case 4:
            Settings.EditGameScreen =
                Settings.EditGameScreen >= 2 ? 0 : Settings.EditGameScreen + 1;
            break;
        case 5:
            Settings.EditResolution =
                Settings.EditResolution < kResolutionLastIndex ? Settings.EditResolution + 1 : 0;
            break;
        case kSettingsApply:
            return Action::ApplySettings;
        case kSettingsCancel:
            state.hover = 0;
            state.slide = -kSlideFrames;
            return Action::None;
        default:
            return Action::None;
    }
    SelectRowSprites(state.hover);
    return Action::None;
}

void EscapeSettings() {
    if (SettingsPanel.state.slide != 0) return;
    SettingsPanel.state.hover = 0;
    SettingsPanel.state.slide = -kSlideFrames;
}
