/** @file CKTE_Panes.cpp The browse-tree and property panes: empty panels so far. */
#include "CKTE_Panes.h"

namespace {
CPropertiesWnd* g_kte_panes_properties = nullptr;
}  // namespace

CClassView::CClassView(wxWindow* parent) : wxPanel(parent, wxID_ANY) {}

void CClassView::FillTree() {}

CPropertiesWnd::CPropertiesWnd(wxWindow* parent) : wxPanel(parent, wxID_ANY) { g_kte_panes_properties = this; }

CPropertiesWnd::~CPropertiesWnd() {
    if (g_kte_panes_properties == this) g_kte_panes_properties = nullptr;
}

void CPropertiesWnd::ShowRecord(cID id) { shown = id; }

CPropertiesWnd* KTE_PropertiesPane() { return g_kte_panes_properties; }
