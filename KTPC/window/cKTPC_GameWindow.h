/** @file cKTPC_GameWindow.h The start-up's window on wxWidgets, and the game's dialogs on it. */
#pragma once

#include <string>

#include "cAPP_Dialogs.h"
#include "cAPP_Window.h"

class CMainFrame;
class cAPP_FrontEnd;
class cAPP_Panels;

class cKTPC_GameWindow : public cAPP_Window {
public:
    explicit cKTPC_GameWindow(cAPP_Panels* panels = nullptr) : panels(panels) {}

    void GetScreenSize(int32_t* width, int32_t* height) const override;
    // The frame at the running quality, shown, with the view's canvas host in `view`.
    bool Create(cZE_DisplaySettings* view) override;
    void GetClientSize(int32_t* width, int32_t* height) const override;
    void SetClientSize(int32_t width, int32_t height) override;
    void Alert(const char* text) override;

    CMainFrame* GetFrame() const { return frame; }

private:
    cAPP_Panels* panels;
    CMainFrame* frame = nullptr;
};

// The alert and the file dialogs on the game's view.
class cKTPC_Dialogs : public cAPP_Dialogs {
public:
    int32_t Ask(const char* text, int32_t question) override;
    bool Choose_Save_Name(std::string* path) override;
    bool Choose_Open_Name(std::string* path) override;

private:
    bool Choose(bool save, std::string* path);
};

// The game's start on the window: the chain on the front end (APP_Start), then the view's canvas takes the
// engine's frames and the view answers through the window. 0 when the frames are to run; 1 after a fatal error,
// shown and followed by the shut-down, with the frame gone (the exit status is then 1).
int32_t KTPC_Open_Game(cKTPC_GameWindow& window, cAPP_FrontEnd* front_end, int argc, const char* const* argv);

// The program's exit status: 1 once a fatal error has ended the game (at the start or at a frame), else 0.
extern int32_t KTPC_Exit_Status;
