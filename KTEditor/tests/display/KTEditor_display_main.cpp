/** @file KTEditor_display_main.cpp Starts wxWidgets (no main window) around the editor's display tests. */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Scroll bars that stay put: GTK's overlaid ones fade in over the rows' right ends after every scroll and out
    // a second or two later, so screenshots would differ by when they were taken, and waits for the drawing to
    // finish would last as long as the fading.
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) return 1;
    // A failed toolkit check would open a dialog and wait for a person: the run stops with the message instead.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
        std::fprintf(stderr, "wxWidgets check failed: %s:%d %s: %s %s\n", file.utf8_str().data(), line,
                     func.utf8_str().data(), cond.utf8_str().data(), msg.utf8_str().data());
        std::abort();
    });
    wxTheApp->CallOnInit();
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
