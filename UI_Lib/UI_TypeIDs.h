/** @file UI_TypeIDs.h The UI library's kinds at their fixed type indexes, as constants the code can switch on. */
#pragma once

#include <cstdint>

// The type registry registers these under the same fixed indexes; the constants let the UI test kinds without
// waiting for the registry (its variables are 0 until it runs).
struct UILIB_TYPEID {
    static constexpr uint16_t Global = 6001, Geometry = 6002, Camera = 6003, Light = 6004, Menu = 6005, Button = 6006,
                              Box = 6007, Texture = 6008, TickBox = 6010, EditBox = 6011, Text = 6012, Cell = 6013,
                              SpreadSheet = 6014, HighLight = 6015, Font = 6016, Custom = 6022, FlowBox = 6023,
                              FlowIf = 6024, FlowPlug = 6025, FlowStart = 6026, FlowException = 6027,
                              MessImmediateChildren = 6029, MessAllChildren = 6030, MessParent = 6031,
                              MessAllParents = 6032, User = 6033, MessFocus = 6034, MessFocusGroup = 6035, Grouping = 6036,
                              Question = 6037,
                              PCFrame = 6042, PCField = 6043, PCColumn = 6044, PCPage = 6045, PCSpreadSheet = 6046,
                              PCSelectBox = 6047, PCTabList = 6048, PCScaler = 6049, Poly = 6050, PCTree = 6051,
                              PCTickBox = 6052, PCButton = 6053, PCBox = 6054, PCScrollBar = 6055, PCLineGraph = 6056,
                              PCFreqBonus = 6057, PCSpinner = 6058, PCLevel = 6059, PCViewPort = 6060,
                              PCSceneControl = 6061, NGTexPage = 6062, FlowOutput = 6102, Icon3D = 6103,
                              Spinner3D = 6104, Graph3D = 6105, Pent3D = 6106, Widget = 6107, PieChart3D = 6108;
    static constexpr uint16_t FIRST = 6001, LAST = 6110;
};

// The game core's kinds the UI asks about.
static constexpr uint16_t UI_KTCORE_TYPEID_Player = 7003;
static constexpr uint16_t UI_KTCORE_TYPEID_Cup = 7037;
static constexpr uint16_t UI_KTCORE_TYPEID_NDS = 7064;
static constexpr uint16_t UI_KTCORE_TYPEID_CVEntry = 7066;
static constexpr uint16_t UI_KTCORE_TYPEID_Club = 7014;
static constexpr uint16_t UI_KTCORE_TYPEID_League = 7020;
static constexpr uint16_t UI_KTCORE_TYPEID_Fixture = 7013;
static constexpr uint16_t UI_KTCORE_TYPEID_Stadium = 7015;
static constexpr uint16_t UI_KTCORE_TYPEID_User = 7022;
