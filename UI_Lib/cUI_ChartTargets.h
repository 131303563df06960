/** @file cUI_ChartTargets.h What the data primers write into a chart widget: the values its nodes ease towards. */
#pragma once

#include <cstdint>

class cUI_Base;

// A chart widget's targets as the primers fill them; the widget eases its shown values towards them.
class cUI_ChartTargets {
public:
    virtual ~cUI_ChartTargets() = default;
    // Target `index` (0 to 4) of value set `set`; false, and nothing changed, for a set or index the widget lacks.
    virtual bool SetChartTarget(int32_t set, int32_t index, float value) = 0;
};

// The element's chart targets, or null when it is no chart widget.
inline cUI_ChartTargets* UI_ChartTargetsOf(cUI_Base* element) { return dynamic_cast<cUI_ChartTargets*>(element); }
