/** @file FakeWindowHost.h A window that answers as told and writes what the display asks into the GL log. */
#pragma once

#include <cstdint>

#include "RecordingGL.h"
#include "cZE_WindowHost.h"

/* Stands in for the window by returning the answers held in its public fields. Opening, closing,
   swapping and resizing are written to the current GL recorder, in one sequence with the GL calls,
   so a test can check the order between the two. */
class FakeWindowHost : public cZE_WindowHost {
public:
    OpenResult Open(bool probe_multisample, int32_t* samples) override {
        Log("host.Open", {probe_multisample ? 1.0 : 0.0});
        /* The sample count is offered only when probing, and is written even if `result` reports a
           failure. */
        if (samples) *samples = probe_multisample ? samples_offered : 0;
        return result;
    }
    void Close() override { Log("host.Close", {}); }
    void SwapBuffers() override { Log("host.Swap", {}); }
    void GetClientSize(int32_t* w, int32_t* h) const override { *w = client_width, *h = client_height; }
    bool SetClientSize(int32_t w, int32_t h) override {
        Log("host.SetClientSize", {double(w), double(h)});
        /* A refused size is still logged but leaves the client size alone: after (0, 720) it is
           still 1280 by 720. */
        if (w <= 0 || h <= 0) return false;
        client_width = w;
        client_height = h;
        return true;
    }
    void GetScreenSize(int32_t* w, int32_t* h) const override { *w = 1920, *h = 1080; }

    OpenResult result = OPEN_OK;
    int32_t samples_offered = 4;
    int32_t client_width = 1280;
    int32_t client_height = 720;

private:
    static void Log(const char* what, std::vector<double> args) {
        if (RecordingGL::Current()) RecordingGL::Current()->Record(what, std::move(args));
    }
};
