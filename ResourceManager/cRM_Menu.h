/** @file cRM_Menu.h A UI menu resource: a menu file, or a widget's menu file when the widget flag is set. */
#pragma once

#include "cRM_Resource.h"

class cRM_Menu : public cRM_Resource {
public:
    cRM_Menu() { widget = 0; }
    ~cRM_Menu() override { widget = 0; }

    void Reset() override {
        cRM_Resource::Reset();
        widget = 0;
    }
    int32_t GetKind() const override { return RESOURCE_UIMENU; }
    const char* GetKindName() const override { return "RESOURCE_UIMENU"; }

    uint32_t GetWidget() const { return widget; }
    void SetWidget(uint32_t value) { widget = value; }

private:
    uint32_t widget = 0;
};
