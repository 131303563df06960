/** @file cAPP_Dialogs.h The game's modal dialogs behind one interface: the alert and the save and open dialogs. The
 * window installs its own; tests and scripted play install a scripted one. */
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class cAPP_Dialogs {
public:
    virtual ~cAPP_Dialogs() = default;
    // The alert shown with a text that is not empty: 1 for OK, 0 for Cancel, Esc or the close box. `question` 0
    // is the information form (no OK button).
    virtual int32_t Ask(const char* text, int32_t question) = 0;
    // The save and open dialogs for saved games in the user's save folder: false when cancelled; else the chosen
    // path, already checked (APP_Check_Save_Name).
    virtual bool Choose_Save_Name(std::string* path) = 0;
    virtual bool Choose_Open_Name(std::string* path) = 0;
};

// The installed dialogs (null: none; every alert then answers 0 and nothing is chosen).
cAPP_Dialogs* APP_GetDialogs();
void APP_SetDialogs(cAPP_Dialogs* dialogs);

// The alert's title: the game's name.
inline constexpr const char* APP_ALERT_TITLE = "KT2012";
// Saved games' pattern; titles of the save and open dialogs (core strings).
inline constexpr const char* APP_SAVE_PATTERN = "*.sav";
inline constexpr int32_t APP_SAVE_TITLE_STRING = 298;
inline constexpr int32_t APP_OPEN_TITLE_STRING = 515;
inline constexpr int32_t APP_CLOSE_QUESTION_STRING = 295;

// The alert: a missing or empty text answers 0 and shows nothing.
int32_t APP_Ask(const char* text, int32_t question);
// A chosen saved-game path: refused (false, with the error recorded) when its name does not fit the core's name
// buffer or it does not lie directly in the user's save folder.
bool APP_Check_Save_Name(const std::string& path);
// The window may close: no game in progress, the serialiser busy, or the user answered yes to the close question.
bool APP_May_Close();

// Answers and names from scripts, in order; records what was asked. An empty script answers 0 / cancels.
class cAPP_ScriptedDialogs : public cAPP_Dialogs {
public:
    // How the user leaves a shown alert.
    enum Action { PRESS_OK, PRESS_CANCEL, PRESS_ESC, CLOSE_BOX };

    int32_t Ask(const char* text, int32_t question) override;
    bool Choose_Save_Name(std::string* path) override;
    bool Choose_Open_Name(std::string* path) override;

    struct Shown {
        std::string text;
        int32_t question;
    };
    std::deque<Action> actions;
    // Names typed into the save and open dialogs; an empty name cancels.
    std::deque<std::string> save_names;
    std::deque<std::string> open_names;
    std::vector<Shown> shown;

private:
    static bool Choose(std::deque<std::string>& names, std::string* path);
};
