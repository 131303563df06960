/** @file UI_WidgetHelpers.h What the 3D widgets share: finding their scene's nodes by name, values approaching targets, a looping clock. */
#pragma once

#include <cstddef>
#include <cstdint>

class cZE_Node;
class cZE_Scene;

// A node a widget looks for: the first node whose name holds `text` is stored in `*slot` (a later match replaces it).
struct UI_WidgetNodeName {
    const char* text;
    cZE_Node** slot;
    bool key;  // without it the widget shows nothing animated: its absence is warned about
};

// Looks up the names among the scene's first 100 nodes; a scene of one node or none holds no widget nodes. The
// scene's own animation clock is stopped afterwards, so the widget drives the time itself. Answers how many key
// nodes are missing (each warned about, naming `widget`).
int32_t UI_FindWidgetNodes(cZE_Scene& scene, const UI_WidgetNodeName* names, size_t count, const char* widget);

// One step of a shown value towards its target: v + (t - v) x k x s, s the frame-time scale when 0 < s < 5, else 1.
float UI_Approach(float value, float target, float factor, float frame_scale);
// The same with the current display's frame-time scale (1 without a display).
float UI_ApproachNow(float value, float target, float factor);
// One step of the node's position offset z towards `target` (x and y kept); answers the distance still left.
float UI_ApproachOffsetZ(cZE_Node& node, float target, float factor);
// Writes a node value only when it changes, marking the node dirty; true when it changed.
bool UI_SetNodeValue(cZE_Node* node, float& field, float value);

// A widget's animation clock that starts again at 0 each time it reaches its loop length.
class cUI_LoopClock {
public:
    // Adds `elapsed` seconds; a negative clock first becomes 0.
    void Advance(double elapsed, double loop_length);
    // The clock into the scene's animation time, before the viewport renders.
    void WriteTo(cZE_Scene& scene) const;
    double Get() const { return time; }
    void Set(double value) { time = value; }

private:
    double time = 0.0;
};
