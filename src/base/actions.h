// What the player chose, as the panels and the board report it. The shell alone decides
// which screen follows an action.
#pragma once

enum class Action {
    None,
    LogoShown,        // the studio logo has had its frames
    IntroEnded,       // the title intro's logo has reached its size; the menu is in place
    Quit,             // end the game (Escape in the main menu, yes in its quit confirmation)
    StartGame,        // main menu: start
    OpenSettings,     // main menu: settings
    OpenHelp,         // main menu: help
    OpenCredits,      // main menu: credits
    OpenQuitConfirm,  // main menu: quit, to be confirmed
    BackToMainMenu,   // a panel opened from the main menu has slid out
    ApplySettings,    // settings: apply
    OpenGameMenu,     // Escape during play
    ResumeGame,       // in-game menu: resume
    RestartGame,      // in-game menu: restart
    AskQuitGame,      // in-game menu: quit, to be confirmed
    LeaveGame,        // in-game quit confirmed
    BackToGameMenu,   // in-game quit declined
    GameOver,         // the last pair left the board
    NewGame,          // result panel: new game
    ResultToMenu,     // result panel: menu, or Escape
    Count,            // not an action: how many there are
};
