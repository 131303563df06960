/** @file GlxWindow.h A small X window with a compatibility GL context, current while the object lives. */
#pragma once

#include <X11/Xlib.h>
#include <GL/glx.h>

class GlxWindow {
public:
    GlxWindow(int width, int height) {
        display = XOpenDisplay(nullptr);
        if (display == nullptr) return;
        int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                            GLX_DEPTH_SIZE, 16, None};
        XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
        if (visual == nullptr) return;
        const Window root = RootWindow(display, visual->screen);
        XSetWindowAttributes set{};
        set.colormap = colormap = XCreateColormap(display, root, visual->visual, AllocNone);
        window = XCreateWindow(display, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                               visual->depth, InputOutput, visual->visual, CWColormap, &set);
        XMapWindow(display, window);
        // The legacy creation call gives the compatibility profile.
        context = glXCreateContext(display, visual, nullptr, True);
        XFree(visual);
        if (context != nullptr) ready = glXMakeCurrent(display, window, context);
    }
    ~GlxWindow() {
        if (display == nullptr) return;
        glXMakeCurrent(display, None, nullptr);
        if (context) glXDestroyContext(display, context);
        if (window) XDestroyWindow(display, window);
        if (colormap) XFreeColormap(display, colormap);
        XCloseDisplay(display);
    }
    GlxWindow(const GlxWindow&) = delete;
    GlxWindow& operator=(const GlxWindow&) = delete;

    bool IsReady() const { return ready; }
    // Several windows in one program: a test draws in the one it names.
    bool MakeCurrent() const { return ready && glXMakeCurrent(display, window, context); }
    // One window for the whole test program: making and dropping GLX contexts again and again in one process
    // fails now and then on the virtual server.
    // It stays open until the process ends, so the driver stays loaded and its own leaks still name it.
    static GlxWindow& Shared() {
        static GlxWindow* const window = new GlxWindow(64, 48);
        return *window;
    }

private:
    Display* display = nullptr;
    Window window = 0;
    Colormap colormap = 0;
    GLXContext context = nullptr;
    bool ready = false;
};
