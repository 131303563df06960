/** @file cKTPC_GameWindow.h The start-up's window on wxWidgets, and the game's dialogs on it. */
#pragma once

#include <string>

#include "cAPP_Dialogs.h"
#include "cAPP_Window.h"

class CMainFrame;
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
