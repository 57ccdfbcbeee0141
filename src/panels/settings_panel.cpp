// The settings panel from its layout: five rows, each showing its edited value on a strip
// of the row template, and the template's apply and cancel pictures.
#include "panels/settings_panel.h"

#include <iterator>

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

namespace lay = layout::settings;
// RowY and RowLabel index kRows with k - 1, so rows are numbered 1..kSettingsRows like the button
// slots, and the layout must hold exactly that many rows.
static_assert(std::size(lay::kRows) == kSettingsRows);
constexpr int kFrameWidth = lay::kFrameWidth;
constexpr int kFrameHeight = lay::kFrameHeight;

int RowY(int k) {
    return lay::kRows[k - 1].y;
}
const char* RowLabel(int k) {
    return lay::kRows[k - 1].labelKey;
}

// The fixed strips: music on and off, sound effects on and off, and the three screen
// modes, each normal and hovered (the hover strip is one higher).
constexpr SpriteId kMusicOn = kSpriteSettingsStrips;
// Each value takes two sprite numbers, normal then hover, hence the steps of 2; with
// kSpriteSettingsStrips at S, music off is S+2 and borderless S+12, giving 14 sprites in all.
constexpr SpriteId kMusicOff = kMusicOn + 2;
constexpr SpriteId kSoundsOn = kMusicOff + 2;
constexpr SpriteId kSoundsOff = kSoundsOn + 2;
constexpr SpriteId kModeWindowed = kSoundsOff + 2;
constexpr SpriteId kModeFullscreen = kModeWindowed + 2;
constexpr SpriteId kModeBorderless = kModeFullscreen + 2;
static_assert(kModeBorderless + 2 == kSpriteSettingsStrips + kSettingsStripCount,
              "the settings strips fill their range");
struct FixedStrip {
    SpriteId sprite;
    const char* labelKey;
    const char* valueKey;
};
// Rows 2, 3 and 4 take their label from the layout; MakeStrips makes each entry twice, once in the
// text colour and once in the hover colour.
const FixedStrip kFixedStrips[] = {
    {kMusicOn, RowLabel(2), lay::kOnOffKeys[0]},
    {kMusicOff, RowLabel(2), lay::kOnOffKeys[1]},
    {kSoundsOn, RowLabel(3), lay::kOnOffKeys[0]},
    {kSoundsOff, RowLabel(3), lay::kOnOffKeys[1]},
    {kModeWindowed, RowLabel(4), lay::kModeKeys[Windowed]},
    {kModeFullscreen, RowLabel(4), lay::kModeKeys[Fullscreen]},
    {kModeBorderless, RowLabel(4), lay::kModeKeys[Borderless]},
};

// Set by BuildSettings before MakeStrips runs, and zero again after a reset.
int stripWidth = 0;
int stripHeight = 0;

// One row strip: the label on the left, the value right-aligned, both in one colour.
SpriteId MakeRowStrip(SpriteId id, const char* labelKey, const std::string& value,
                      platform::Rgba colour) {
    // Whatever the number held before is let go; from here on, id is what CopySprite returns, and
    // kNoSprite is passed straight back so the row shows no strip.
    platform::FreeSprite(id);
    id = platform::CopySprite(kSpriteRowStripTemplate, id);
    if (id == platform::kNoSprite) return id;
    if (platform::StartDrawing(id)) {
        platform::DrawingFont(lay::kRowFont);
        platform::DrawText(lay::kRowLeft, 0, Text(labelKey), colour);
        // Right-aligned: for example, with kRowRight at 900 and a value 120 wide, the value starts
        // at 780.
        platform::DrawText(lay::kRowRight - platform::TextWidth(value), 0, value, colour);
        platform::StopDrawing();
    }
    // The text is drawn at template size and only then zoomed to the panel's fitted width and
    // strip height.
    platform::ZoomSprite(id, stripWidth, stripHeight);
    // A soft field, even across most of its width, behind a line of text: as runs it holds
    // a fraction of a texture.
    platform::KeepSpriteAsRuns(id);
    platform::ReleaseSpritePixels(id);
    return id;
}

// Runs on every build: the fixed strips are redrawn in the current language, while the lazily made
// strips are only freed so they get made again on demand.
void MakeStrips() {
    for (const FixedStrip& strip : kFixedStrips) {
        const std::string& value = Text(strip.valueKey);
        MakeRowStrip(strip.sprite, strip.labelKey, value, TextColour);
        MakeRowStrip(strip.sprite + 1, strip.labelKey, value, HoverColour);
    }
    // The language and window-size rows' strips (39 of them, a third of a new language's
    // panels at 3840 x 2160) are made the first time each is shown; those of an earlier
    // build are let go.
    for (ResolutionEntry& entry : ResolutionList) {
        // Set back to kNoSprite so Strip makes the entry again the next time it is shown.
        for (SpriteId* strip : {&entry.Normal, &entry.Highlighted, &entry.Disabled}) {
            platform::FreeSprite(*strip);
            *strip = platform::kNoSprite;
        }
    }
    for (const LanguageStrip& strip : LanguageStrips) {
        platform::FreeSprite(strip.normal);
        platform::FreeSprite(strip.hover);
    }
    // One default entry per language, so the list matches LanguageList's size even when the number
    // of languages has changed.
    LanguageStrips.assign(LanguageList.Entries.size(), LanguageStrip{});
}

// A row's strip, made now if it has not been yet.
SpriteId Strip(SpriteId& strip, const char* labelKey, const std::string& value,
               platform::Rgba colour) {
    // Made only the first time; later calls return the stored sprite.
    if (strip == platform::kNoSprite)
        strip = MakeRowStrip(platform::kNewSprite, labelKey, value, colour);
    return strip;
}

SpriteId LanguageRowStrip(bool lit) {
    // Returns kNoSprite when the cursor lies outside either list, so the row shows nothing rather
    // than reading past the end.
    const int cursor = LanguageList.Cursor;
    if (cursor < 0 || cursor >= static_cast<int>(LanguageStrips.size()) ||
        cursor >= static_cast<int>(LanguageList.Entries.size()))
        return platform::kNoSprite;
    LanguageStrip& strip = LanguageStrips[static_cast<size_t>(cursor)];
    const std::string name = UpperCase(LanguageList.Entries[static_cast<size_t>(cursor)].Name);
    return lit ? Strip(strip.hover, RowLabel(1), name, HoverColour)
               : Strip(strip.normal, RowLabel(1), name, TextColour);
}

ResolutionEntry& EditedResolution() {
    int index = Settings.EditResolution;
    // An edited index that is out of range shows entry 0: both -1 and kResolutionLastIndex + 1
    // give the first resolution. Settings itself is left unchanged.
    if (index < 0 || index > kResolutionLastIndex) index = 0;
    return ResolutionList[static_cast<size_t>(index)];
}

// Only a window has a size to choose: otherwise the row shows its value greyed.
SpriteId ResolutionRowStrip(bool lit) {
    ResolutionEntry& entry = EditedResolution();
    // Outside windowed mode there is no hover variant; the greyed strip is shown whether the row
    // is lit or not.
    if (Settings.EditGameScreen != Windowed)
        return Strip(entry.Disabled, RowLabel(5), entry.Text, DisabledColour);
    return lit ? Strip(entry.Highlighted, RowLabel(5), entry.Text, HoverColour)
               : Strip(entry.Normal, RowLabel(5), entry.Text, TextColour);
}

// The hit rectangles, from the panel's rest position.
void MeasureRows(int w, int h) {
    Panel& panel = SettingsPanel;
    const int restTop = RestTop(panel.state);
    // Template pixels to screen: a value of 100 in a 1000-wide frame on a 700-wide sprite gives
    // state.x + 70.
    auto x = [&](int value) { return panel.state.x + w * value / kFrameWidth; };
    auto y = [&](int value) { return restTop + h * value / kFrameHeight; };
    for (int k = 1; k <= kSettingsRows; ++k) {
        panel.slots[k].hitLeft = x(lay::kRowLeft);
        panel.slots[k].hitRight = x(lay::kRowRight);
        panel.slots[k].hitTop = y(RowY(k));
    }
    auto area = [&](const layout::Area& a) {
        return ButtonSlot{0, 0, 0, x(a.left), y(a.top), x(a.right), y(a.bottom)};
    };
    panel.slots[kSettingsApply] = area(lay::kApply);
    panel.slots[kSettingsCancel] = area(lay::kCancel);
}

}  // namespace

// When first is true, the panel is placed and its rectangles are measured. A rebuild keeps the
// position and rectangles, and only renders the panel again and remakes its strips.
void BuildSettings(bool first) {
    Panel& panel = SettingsPanel;
    // The buttons run from 1 to the cancel slot, the highest one.
    panel.count = kSettingsCancel;
    panel.firstStrip = 0;  // the rows choose their strips themselves
    if (StartPanel(kSpriteSettings, kSpriteSettingsTemplate)) {
        DrawTitle(lay::kTitle);
        EndPanelDrawing();
        FitPanel(kSpriteSettings, FitRule::Integer65);
        if (first) {
            PlacePanel(panel.state, PanelKind::Bottom, kSpriteSettings);
            MeasureRows(platform::SpriteWidth(kSpriteSettings),
                        platform::SpriteHeight(kSpriteSettings));
        }
    }
    // This runs even when StartPanel failed, so the strips are sized from the sprite as it stands.
    const int w = platform::SpriteWidth(kSpriteSettings);
    const int h = platform::SpriteHeight(kSpriteSettings);
    stripWidth = w;
    // Scaled by the same factor as the width: a strip frame height of 60 in a 1000-wide frame on a
    // 700-wide panel gives 42.
    stripHeight = w * lay::kStripFrameHeight / kFrameWidth;
    MakeStrips();
    // Every row's strip is as high as the music row's.
    for (int k = 1; k <= kSettingsRows; ++k) {
        ButtonSlot& slot = panel.slots[k];
        slot.x = panel.state.x;
        slot.y = panel.state.y + h * RowY(k) / kFrameHeight;
        // This relies on MakeStrips having just remade the music-on strip at the current size.
        slot.hitBottom = slot.hitTop + platform::SpriteHeight(kMusicOn);
    }
    SelectRowSprites(0);
}

void OpenSettings() {
    SettingsPanel.state.hover = 0;
    // Editing starts from the saved values; these are copied before the strips are chosen, so the
    // rows show them.
    SelectLanguage(Settings.Language);
    CopySavedToEdited(Settings);
    SelectRowSprites(0);
    SettingsPanel.state.slide = kSlideFrames;
}

const PanelMaking kSettingsMaking = {
    .templateSprite = kSpriteSettingsTemplate,
    .build = [] { BuildSettings(true); },
    .rebuild =
        [] {
            BuildSettings(false);
            SelectRowSprites(0);
        },
    .reset =
        [] {
            SettingsPanel = Panel{};
            LanguageStrips.clear();
            stripWidth = 0;
            stripHeight = 0;
        },
};

void SelectRowSprites(int row) {
    ButtonSlot* slots = SettingsPanel.slots.data();
    // Only the value 1 counts as on; any other value shows the off strip.
    const bool musicOn = Settings.EditMusic == 1;
    const bool soundsOn = Settings.EditSounds == 1;
    slots[1].sprite = LanguageRowStrip(row == 1);
    slots[2].sprite = (musicOn ? kMusicOn : kMusicOff) + (row == 2 ? 1 : 0);
    slots[3].sprite = (soundsOn ? kSoundsOn : kSoundsOff) + (row == 3 ? 1 : 0);
    const int mode = Settings.EditGameScreen;
    // The table is read at the mode's value; a mode outside the range leaves row 4's sprite as it
    // was.
    if (mode >= Fullscreen && mode <= Borderless) {
        const SpriteId modes[] = {kModeFullscreen, kModeWindowed, kModeBorderless};
        slots[4].sprite = modes[mode] + (row == 4 ? 1 : 0);
    }
    slots[5].sprite = ResolutionRowStrip(row == 5);
}

void UpdateSettingsHover(int mx, int my) {
    PanelState& state = SettingsPanel.state;
    if (state.slide != 0) return;
    // One past the last slot means no button is under the pointer.
    int k = kSettingsCancel + 1;
    for (int slot = 1; slot <= kSettingsCancel; ++slot) {
        if (HitTest(SettingsPanel.slots[slot], mx, my)) {
            k = slot;
            break;
        }
    }
    const bool rowLit = state.hover >= 1 && state.hover <= kSettingsRows;
    // Rows 1–4 can always be hovered, and row 5 only in windowed mode. Sprites are chosen again
    // only when the hover changes, which avoids making strips on every move.
    if (k <= 4 || (k == 5 && Settings.EditGameScreen == Windowed)) {
        if (state.hover != k) {
            state.hover = k;
            SelectRowSprites(k);
        }
    } else if (k == kSettingsApply || k == kSettingsCancel) {
        // Apply and cancel have no hover strips; moving onto them only turns off a row that was
        // lit.
        if (rowLit) SelectRowSprites(0);
        state.hover = k;
    } else {
        // Off every row, or on the greyed window size.
        if (rowLit) SelectRowSprites(0);
        state.hover = 0;
    }
}

namespace {

// The hovered row's next value (or, backwards, its previous one).
void CycleRow(int row, bool forwards) {
    switch (row) {
        case 1:
            forwards ? NextLanguage() : PreviousLanguage();
            // EditLanguage changes only when the step lands on a current language.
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
            if (forwards) {
                // Wraps through 0, 1, 2: forwards from 2 gives 0 and backwards from 0 gives 2. A
                // stray value also wraps, so 5 forwards gives 0.
                Settings.EditGameScreen =
                    Settings.EditGameScreen >= 2 ? 0 : Settings.EditGameScreen + 1;
            } else {
                Settings.EditGameScreen =
                    Settings.EditGameScreen <= 0 ? 2 : Settings.EditGameScreen - 1;
            }
            break;
        case 5:
            if (forwards) {
                // Wraps at both ends: forwards from kResolutionLastIndex gives 0, and backwards
                // from 0 gives the last index.
                Settings.EditResolution = Settings.EditResolution < kResolutionLastIndex
                                              ? Settings.EditResolution + 1
                                              : 0;
            } else {
                Settings.EditResolution = Settings.EditResolution > 0 ? Settings.EditResolution - 1
                                                                      : kResolutionLastIndex;
            }
            break;
        default:
            // An unknown row changes nothing and leaves the sprites as they are.
            return;
    }
    // The row stays lit while showing its new value.
    SelectRowSprites(row);
}

// Used as StepHover's skip, so the keyboard passes over the greyed size row just as the mouse
// hover does.
bool GreyedRow(int row) {
    return row == 5 && Settings.EditGameScreen != Windowed;
}

}  // namespace

Action ClickSettings() {
    PanelState& state = SettingsPanel.state;
    if (state.slide != 0) return Action::None;
    switch (state.hover) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            CycleRow(state.hover, true);
            return Action::None;
        case kSettingsApply:
            // Apply hands the action to the caller and leaves the panel at rest; only cancel
            // starts the slide-out.
            return Action::ApplySettings;
        case kSettingsCancel:
            state.hover = 0;
            state.slide = -kSlideFrames;
            return Action::None;
        default:
            return Action::None;
    }
}

Steered NavigateSettings(Nav nav) {
    PanelState& state = SettingsPanel.state;
    if (state.slide != 0) return {};
    switch (nav) {
        case Nav::Confirm:
            // Confirm acts like a click on whatever is hovered.
            return {ClickSettings(), false};
        case Nav::Left:
        case Nav::Right:
            // Left goes backwards through a row's values and Right forwards; on apply, cancel or
            // nothing hovered, they do nothing.
            if (state.hover >= 1 && state.hover <= kSettingsRows)
                CycleRow(state.hover, nav == Nav::Right);
            return {};
        default:
            if (!StepHover(SettingsPanel, nav, GreyedRow)) return {};
            // Lights the newly hovered row, or turns all rows off when the hover reaches apply or
            // cancel; true in the result reports that the hover moved.
            SelectRowSprites(state.hover <= kSettingsRows ? state.hover : 0);
            return {Action::None, true};
    }
}

void EscapeSettings() {
    // Escape works like cancel but is ignored during a slide.
    if (SettingsPanel.state.slide != 0) return;
    SettingsPanel.state.hover = 0;
    SettingsPanel.state.slide = -kSlideFrames;
}
