/** @file cUI_WidgetView.h What a texture element asks of a widget it shows, and of a picture source it owns. */
#pragma once

#include <cstdint>

class cZE_Texture;

// A widget whose rendered frame is shown by a texture element; the widget system fills it.
class cUI_WidgetView {
public:
    virtual ~cUI_WidgetView() = default;
    // The widget is marked as shown by a texture element.
    virtual void MarkShownByTexture() = 0;
    // Its ready flag.
    virtual bool IsReady() const = 0;
    // Its frame buffer's colour texture, or null.
    virtual cZE_Texture* GetColourTexture() = 0;
};

// The widget with this number in the UI's widget table, or null (no widget system installed: always null).
using UI_WidgetFinder = cUI_WidgetView* (*)(int32_t number);
void UI_SetWidgetFinder(UI_WidgetFinder finder);
cUI_WidgetView* UI_FindWidget(int32_t number);

// A picture an element owns and shows instead of its own texture.
class cUI_PictureSource {
public:
    virtual ~cUI_PictureSource() = default;
    virtual cZE_Texture* GetTexture() = 0;
};
