/** @file cWB_ScenesAnimations.cpp The widgets' looping animations: they turn decoration only, never a node the widget moves. */
#include "cWB_Scenes.h"

WB_Animation WB_PentagramAnimation(const WB_SceneParams& p) {
    WB_Animation a;
    a.rotations.push_back(WB_LoopingRotation("Bg_Cylinders-node", {0, 0, 1}, {0, 120, 240}, p.chart_period, 360));
    return a;
}

WB_Animation WB_PieAnimation(const WB_SceneParams& p) {
    WB_Animation a;
    a.rotations.push_back(WB_LoopingRotation("Dial", {0, 1, 0}, {0, 120, 240}, p.chart_period, 360));
    return a;
}

WB_Animation WB_IconAnimation(const WB_SceneParams& p) {
    WB_Animation a;
    a.rotations.push_back(WB_LoopingRotation("Icon_Face", {0, 0, 1}, {0, -15, 0, 15}, p.icon_period));
    return a;
}
