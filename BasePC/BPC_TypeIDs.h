/** @file BPC_TypeIDs.h The built-in types, in registration order, and their global type-index variables. */
#pragma once

#include <cstdint>

// X(variable, name, label, group, fixed index or 0 for the next free one, searchable).
// The order is the registration order: types without a fixed index receive 1, 2, 3 ... from it.
// Names that are no identifier ("DB Comp") get a variable with a prefix and underscores.
#define BPC_BUILTIN_TYPES(X) \
    X(BPC_TYPEID_cID, "cID", "cID", 1, 0, 0) \
    X(BPC_TYPEID_String, "String", "String", 1, 0, 0) \
    X(BPC_TYPEID_FixedHeap, "FixedHeap", "FixedHeap", 1, 0, 0) \
    X(BPC_TYPEID_DynamicHeap, "DynamicHeap", "DynamicHeap", 1, 0, 0) \
    X(BPC_TYPEID_File, "File", "File", 1, 0, 0) \
    X(BPC_TYPEID_Error, "Error", "Error", 1, 0, 0) \
    X(BPC_TYPEID_World, "World", "World", 2, 0, 0) \
    X(BPC_TYPEID_Dbase, "Dbase", "Dbase", 2, 0, 0) \
    X(BPC_TYPEID_Record, "Record", "Record", 2, 0, 0) \
    X(BPC_TYPEID_Field, "Field", "Field", 2, 0, 0) \
    X(BPC_TYPEID_Competition, "Competition", "Competition", 2, 0, 0) \
    X(BPC_TYPEID_DB_Comp, "DB Comp", "DB Comp", 2, 0, 0) \
    X(BPC_TYPEID_Record_Used, "Record Used", "Record Used", 2, 0, 0) \
    X(BPC_TYPEID_PD_String, "PD String", "PD String", 2, 0, 0) \
    X(BPC_TYPEID_PD_Filter, "PD Filter", "PD Filter", 2, 0, 0) \
    X(BPC_TYPEID_Locale, "Locale", "Locale", 2, 0, 0) \
    X(BPC_TYPEID_Flow_Comp, "Flow Comp", "Flow Comp", 2, 0, 0) \
    X(BPC_TYPEID_Flow_Master_Comp, "Flow Master Comp", "Flow Master Comp", 2, 0, 0) \
    X(BPC_TYPEID_Flow_Question, "Flow Question", "Flow Question", 2, 0, 0) \
    X(BPC_TYPEID_Flow_Pool, "Flow Pool", "Flow Pool", 2, 0, 0) \
    X(BPC_TYPEID_Flow_Plug, "Flow Plug", "Flow Plug", 2, 0, 0) \
    X(ZEIO_TYPEID_Light, "ZEIO_Light", "ZEIO Light", 4, 0, 0) \
    X(ZEIO_TYPEID_Camera, "ZEIO_Camera", "ZEIO Camera", 4, 0, 0) \
    X(ZEIO_TYPEID_Clump, "ZEIO_Clump", "ZEIO_TYPEID_Clump", 4, 0, 0) \
    X(ZEIO_TYPEID_Atomic, "ZEIO_TYPEID_Atomic", "ZEIO_TYPEID_Atomic", 4, 0, 0) \
    X(ZEIO_TYPEID_Material, "ZEIO_TYPEID_Material", "ZEIO_TYPEID_Material", 4, 0, 0) \
    X(ZEIO_TYPEID_Texture, "ZEIO_TYPEID_Texture", "ZEIO_TYPEID_Texture", 4, 0, 0) \
    X(ZEIO_TYPEID_Mesh, "ZEIO_TYPEID_Mesh", "ZEIO_TYPEID_Mesh", 4, 0, 0) \
    X(ZEIO_TYPEID_Node, "ZEIO_TYPEID_Node", "ZEIO_TYPEID_Node", 4, 0, 0) \
    X(ZEIO_TYPEID_Shader, "ZEIO_TYPEID_Shader", "ZEIO_TYPEID_Shader", 4, 0, 0) \
    X(ZEIO_TYPEID_Effect, "ZEIO_TYPEID_Effect", "ZEIO_TYPEID_Effect", 4, 0, 0) \
    X(ZE_TYPEID_Vector, "ZE_TYPEID_Vector", "ZE_TYPEID_Vector", 5, 0, 0) \
    X(ZE_TYPEID_Vertex, "ZE_TYPEID_Vertex", "ZE_TYPEID_Vertex", 5, 0, 0) \
    X(ZE_TYPEID_Matrix, "ZE_TYPEID_Matrix", "ZE_TYPEID_Matrix", 5, 0, 0) \
    X(ZE_TYPEID_Colour, "ZE_TYPEID_Colour", "ZE_TYPEID_Colour", 5, 0, 0) \
    X(ZE_TYPEID_Colour_Real, "ZE_TYPEID_Colour_Real", "ZE_TYPEID_Colour_Real", 5, 0, 0) \
    X(ZE_TYPEID_Colour_Box, "ZE_TYPEID_Colour_Box", "ZE_TYPEID_Colour_Box", 5, 0, 0) \
    X(ZE_TYPEID_UV, "ZE_TYPEID_UV", "ZE_TYPEID_UV", 5, 0, 0) \
    X(ZE_TYPEID_Material, "ZE_TYPEID_Material", "ZE_TYPEID_Material", 5, 0, 0) \
    X(ZE_TYPEID_Texture, "ZE_TYPEID_Texture", "ZE_TYPEID_Texture", 5, 0, 0) \
    X(ZE_TYPEID_Image, "ZE_TYPEID_Image", "ZE_TYPEID_Image", 5, 0, 0) \
    X(ZE_TYPEID_Atomic, "ZE_TYPEID_Atomic", "ZE_TYPEID_Atomic", 5, 0, 0) \
    X(ZE_TYPEID_Geometry, "ZE_TYPEID_Geometry", "ZE_TYPEID_Geometry", 5, 0, 0) \
    X(ZE_TYPEID_Face, "ZE_TYPEID_Face", "ZE_TYPEID_Face", 5, 0, 0) \
    X(ZE_TYPEID_Mesh, "ZE_TYPEID_Mesh", "ZE_TYPEID_Mesh", 5, 0, 0) \
    X(ZE_TYPEID_Clump, "ZE_TYPEID_Clump", "ZE_TYPEID_Clump", 5, 0, 0) \
    X(ZE_TYPEID_Scene, "ZE_TYPEID_Scene", "ZE_TYPEID_Scene", 5, 0, 0) \
    X(ZE_TYPEID_Node, "ZE_TYPEID_Node", "ZE_TYPEID_Node", 5, 0, 0) \
    X(ZE_TYPEID_Camera, "ZE_TYPEID_Camera", "ZE_TYPEID_Camera", 5, 0, 0) \
    X(ZE_TYPEID_Shader_Program, "ZE_TYPEID_Shader_Program", "ZE_TYPEID_Shader_Program", 5, 0, 0) \
    X(ZE_TYPEID_Shader, "ZE_TYPEID_Shader", "ZE_TYPEID_Shader", 5, 0, 0) \
    X(ZE_TYPEID_Light, "ZE_TYPEID_Light", "ZE_TYPEID_Light", 5, 0, 0) \
    X(ZE_TYPEID_AniDriver, "ZE_TYPEID_AniDriver", "ZE_TYPEID_AniDriver", 5, 0, 0) \
    X(ZE_TYPEID_Font_Bitmap, "ZE_TYPEID_Font_Bitmap", "ZE_TYPEID_Font_Bitmap", 5, 0, 0) \
    X(ZE_TYPEID_Font_Poly, "ZE_TYPEID_Font_Poly", "ZE_TYPEID_Font_Poly", 5, 0, 0) \
    X(UILIB_TYPEID_Global, "UILIB_TYPEID_Global", "UILIB_TYPEID_Global", 6, 6001, 0) \
    X(UILIB_TYPEID_Geometry, "UILIB_TYPEID_Geometry", "UILIB_TYPEID_Geometry", 6, 6002, 0) \
    X(UILIB_TYPEID_Camera, "UILIB_TYPEID_Camera", "UILIB_TYPEID_Camera", 6, 6003, 0) \
    X(UILIB_TYPEID_Light, "UILIB_TYPEID_Light", "UILIB_TYPEID_Light", 6, 6004, 0) \
    X(UILIB_TYPEID_Menu, "UILIB_TYPEID_Menu", "UILIB_TYPEID_Menu", 6, 6005, 0) \
    X(UILIB_TYPEID_Button, "UILIB_TYPEID_Button", "UILIB_TYPEID_Button", 6, 6006, 0) \
    X(UILIB_TYPEID_Box, "UILIB_TYPEID_Box", "UILIB_TYPEID_Box", 6, 6007, 0) \
    X(UILIB_TYPEID_Texture, "UILIB_TYPEID_Texture", "UILIB_TYPEID_Texture", 6, 6008, 0) \
    X(UILIB_TYPEID_TickBox, "UILIB_TYPEID_TickBox", "UILIB_TYPEID_TickBox", 6, 6010, 0) \
    X(UILIB_TYPEID_EditBox, "UILIB_TYPEID_EditBox", "UILIB_TYPEID_EditBox", 6, 6011, 0) \
    X(UILIB_TYPEID_Text, "UILIB_TYPEID_Text", "UILIB_TYPEID_Text", 6, 6012, 0) \
    X(UILIB_TYPEID_Cell, "UILIB_TYPEID_Cell", "UILIB_TYPEID_Cell", 6, 6013, 0) \
    X(UILIB_TYPEID_SpreadSheet, "UILIB_TYPEID_SpreadSheet", "UILIB_TYPEID_SpreadSheet", 6, 6014, 0) \
    X(UILIB_TYPEID_HighLight, "UILIB_TYPEID_HighLight", "UILIB_TYPEID_HighLight", 6, 6015, 0) \
    X(UILIB_TYPEID_Font, "UILIB_TYPEID_Font", "UILIB_TYPEID_Font", 6, 6016, 0) \
    X(UILIB_TYPEID_Amb_Light, "UILIB_TYPEID_Amb_Light", "UILIB_TYPEID_Amb_Light", 6, 6017, 0) \
    X(UILIB_TYPEID_Point_Light, "UILIB_TYPEID_Point_Light", "UILIB_TYPEID_Point_Light", 6, 6018, 0) \
    X(UILIB_TYPEID_Directional_Light, "UILIB_TYPEID_Directional_Light", "UILIB_TYPEID_Directional_Light", 6, 6019, 0) \
    X(UILIB_TYPEID_Spot_Light, "UILIB_TYPEID_Spot_Light", "UILIB_TYPEID_Spot_Light", 6, 6020, 0) \
    X(UILIB_TYPEID_Specular_Light, "UILIB_TYPEID_Specular_Light", "UILIB_TYPEID_Specular_Light", 6, 6021, 0) \
    X(UILIB_TYPEID_Custom, "UILIB_TYPEID_Custom", "UILIB_TYPEID_Custom", 6, 6022, 0) \
    X(UILIB_TYPEID_FlowBox, "UILIB_TYPEID_FlowBox", "UILIB_TYPEID_FlowBox", 6, 6023, 0) \
    X(UILIB_TYPEID_FlowIf, "UILIB_TYPEID_FlowIf", "UILIB_TYPEID_FlowIf", 6, 6024, 0) \
    X(UILIB_TYPEID_FlowPlug, "UILIB_TYPEID_FlowPlug", "UILIB_TYPEID_FlowPlug", 6, 6025, 0) \
    X(UILIB_TYPEID_FlowStart, "UILIB_TYPEID_FlowStart", "UILIB_TYPEID_FlowStart", 6, 6026, 0) \
    X(UILIB_TYPEID_FlowException, "UILIB_TYPEID_FlowException", "UILIB_TYPEID_FlowException", 6, 6027, 0) \
    X(UILIB_TYPEID_RidFree, "UILIB_TYPEID_RidFree", "UILIB_TYPEID_RidFree", 6, 6028, 0) \
    X(UILIB_TYPEID_MessImmediateChildren, "UILIB_TYPEID_MessImmediateChildren", "UILIB_TYPEID_MessImmediateChildren", 6, 6029, 0) \
    X(UILIB_TYPEID_MessAllChildren, "UILIB_TYPEID_MessAllChildren", "UILIB_TYPEID_MessAllChildren", 6, 6030, 0) \
    X(UILIB_TYPEID_MessParent, "UILIB_TYPEID_MessParent", "UILIB_TYPEID_MessParent", 6, 6031, 0) \
    X(UILIB_TYPEID_MessAllParents, "UILIB_TYPEID_MessAllParents", "UILIB_TYPEID_MessAllParents", 6, 6032, 0) \
    X(UILIB_TYPEID_User, "UILIB_TYPEID_User", "UILIB_TYPEID_User", 6, 6033, 0) \
    X(UILIB_TYPEID_MessFocus, "UILIB_TYPEID_MessFocus", "UILIB_TYPEID_MessFocus", 6, 6034, 0) \
    X(UILIB_TYPEID_MessFocusGroup, "UILIB_TYPEID_MessFocusGroup", "UILIB_TYPEID_MessFocusGroup", 6, 6035, 0) \
    X(UILIB_TYPEID_Grouping, "UILIB_TYPEID_Grouping", "UILIB_TYPEID_Grouping", 6, 6036, 0) \
    X(UILIB_TYPEID_Question, "UILIB_TYPEID_Question", "UILIB_TYPEID_Question", 6, 6037, 0) \
    X(UILIB_TYPEID_Character, "UILIB_TYPEID_Character", "UILIB_TYPEID_Character", 6, 6038, 0) \
    X(UILIB_TYPEID_Animation, "UILIB_TYPEID_Animation", "UILIB_TYPEID_Animation", 6, 6039, 0) \
    X(UILIB_TYPEID_Sound, "UILIB_TYPEID_Sound", "UILIB_TYPEID_Sound", 6, 6040, 0) \
    X(UILIB_TYPEID_PCFrame, "UILIB_TYPEID_PCFrame", "UILIB_TYPEID_PCFrame", 6, 6042, 0) \
    X(UILIB_TYPEID_PCField, "UILIB_TYPEID_PCField", "UILIB_TYPEID_PCField", 6, 6043, 0) \
    X(UILIB_TYPEID_PCColumn, "UILIB_TYPEID_PCColumn", "UILIB_TYPEID_PCColumn", 6, 6044, 0) \
    X(UILIB_TYPEID_PCPage, "UILIB_TYPEID_PCPage", "UILIB_TYPEID_PCPage", 6, 6045, 0) \
    X(UILIB_TYPEID_PCSpreadSheet, "UILIB_TYPEID_PCSpreadSheet", "UILIB_TYPEID_PCSpreadSheet", 6, 6046, 0) \
    X(UILIB_TYPEID_PCSelectBox, "UILIB_TYPEID_PCSelectBox", "UILIB_TYPEID_PCSelectBox", 6, 6047, 0) \
    X(UILIB_TYPEID_PCTabList, "UILIB_TYPEID_PCTabList", "UILIB_TYPEID_PCTabList", 6, 6048, 0) \
    X(UILIB_TYPEID_PCScaler, "UILIB_TYPEID_PCScaler", "UILIB_TYPEID_PCScaler", 6, 6049, 0) \
    X(UILIB_TYPEID_Poly, "UILIB_TYPEID_Poly", "UILIB_TYPEID_Poly", 6, 6050, 0) \
    X(UILIB_TYPEID_PCTree, "UILIB_TYPEID_PCTree", "UILIB_TYPEID_PCTree", 6, 6051, 0) \
    X(UILIB_TYPEID_PCTickBox, "UILIB_TYPEID_PCTickBox", "UILIB_TYPEID_PCTickBox", 6, 6052, 0) \
    X(UILIB_TYPEID_PCButton, "UILIB_TYPEID_PCButton", "UILIB_TYPEID_PCButton", 6, 6053, 0) \
    X(UILIB_TYPEID_PCBox, "UILIB_TYPEID_PCBox", "UILIB_TYPEID_PCBox", 6, 6054, 0) \
    X(UILIB_TYPEID_PCScrollBar, "UILIB_TYPEID_PCScrollBar", "UILIB_TYPEID_PCScrollBar", 6, 6055, 0) \
    X(UILIB_TYPEID_PCLineGraph, "UILIB_TYPEID_PCLineGraph", "UILIB_TYPEID_PCLineGraph", 6, 6056, 0) \
    X(UILIB_TYPEID_PCFreqBonus, "UILIB_TYPEID_PCFreqBonus", "UILIB_TYPEID_PCFreqBonus", 6, 6057, 0) \
    X(UILIB_TYPEID_PCSpinner, "UILIB_TYPEID_PCSpinner", "UILIB_TYPEID_PCSpinner", 6, 6058, 0) \
    X(UILIB_TYPEID_PCLevel, "UILIB_TYPEID_PCLevel", "UILIB_TYPEID_PCLevel", 6, 6059, 0) \
    X(UILIB_TYPEID_PCViewPort, "UILIB_TYPEID_PCViewPort", "UILIB_TYPEID_PCViewPort", 6, 6060, 0) \
    X(UILIB_TYPEID_PCSceneControl, "UILIB_TYPEID_PCSceneControl", "UILIB_TYPEID_PCSceneControl", 6, 6061, 0) \
    X(UILIB_TYPEID_NGTexPage, "UILIB_TYPEID_NGTexPage", "UILIB_TYPEID_NGTexPage", 6, 6062, 0) \
    X(UILIB_TYPEID_EV_MoveTo, "UILIB_TYPEID_EV_MoveTo", "UILIB_TYPEID_EV_MoveTo", 6, 6063, 0) \
    X(UILIB_TYPEID_EV_SetPos, "UILIB_TYPEID_EV_SetPos", "UILIB_TYPEID_EV_SetPos", 6, 6064, 0) \
    X(UILIB_TYPEID_EV_ScaleTo, "UILIB_TYPEID_EV_ScaleTo", "UILIB_TYPEID_EV_ScaleTo", 6, 6065, 0) \
    X(UILIB_TYPEID_EV_RotateTo, "UILIB_TYPEID_EV_RotateTo", "UILIB_TYPEID_EV_RotateTo", 6, 6066, 0) \
    X(UILIB_TYPEID_EV_SetRot, "UILIB_TYPEID_EV_SetRot", "UILIB_TYPEID_EV_SetRot", 6, 6067, 0) \
    X(UILIB_TYPEID_EV_Colour, "UILIB_TYPEID_EV_Colour", "UILIB_TYPEID_EV_Colour", 6, 6068, 0) \
    X(UILIB_TYPEID_EV_SetColour, "UILIB_TYPEID_EV_SetColour", "UILIB_TYPEID_EV_SetColour", 6, 6069, 0) \
    X(UILIB_TYPEID_EV_SetScale, "UILIB_TYPEID_EV_SetScale", "UILIB_TYPEID_EV_SetScale", 6, 6070, 0) \
    X(UILIB_TYPEID_EV_SetParent, "UILIB_TYPEID_EV_SetParent", "UILIB_TYPEID_EV_SetParent", 6, 6071, 0) \
    X(UILIB_TYPEID_EV_SetBMP, "UILIB_TYPEID_EV_SetBMP", "UILIB_TYPEID_EV_SetBMP", 6, 6072, 0) \
    X(UILIB_TYPEID_EV_TimeGoto, "UILIB_TYPEID_EV_TimeGoto", "UILIB_TYPEID_EV_TimeGoto", 6, 6073, 0) \
    X(UILIB_TYPEID_EV_TimeStop, "UILIB_TYPEID_EV_TimeStop", "UILIB_TYPEID_EV_TimeStop", 6, 6074, 0) \
    X(UILIB_TYPEID_EV_TextSet, "UILIB_TYPEID_EV_TextSet", "UILIB_TYPEID_EV_TextSet", 6, 6075, 0) \
    X(UILIB_TYPEID_EV_LogNop, "UILIB_TYPEID_EV_LogNop", "UILIB_TYPEID_EV_LogNop", 6, 6076, 0) \
    X(UILIB_TYPEID_EV_LogSend, "UILIB_TYPEID_EV_LogSend", "UILIB_TYPEID_EV_LogSend", 6, 6077, 0) \
    X(UILIB_TYPEID_EV_ExtSetTime, "UILIB_TYPEID_EV_ExtSetTime", "UILIB_TYPEID_EV_ExtSetTime", 6, 6078, 0) \
    X(UILIB_TYPEID_EV_AddDeltaPos, "UILIB_TYPEID_EV_AddDeltaPos", "UILIB_TYPEID_EV_AddDeltaPos", 6, 6079, 0) \
    X(UILIB_TYPEID_EV_AddDeltaAngle, "UILIB_TYPEID_EV_AddDeltaAngle", "UILIB_TYPEID_EV_AddDeltaAngle", 6, 6080, 0) \
    X(UILIB_TYPEID_EV_SetLayer, "UILIB_TYPEID_EV_SetLayer", "UILIB_TYPEID_EV_SetLayer", 6, 6081, 0) \
    X(UILIB_TYPEID_EV_Exit, "UILIB_TYPEID_EV_Exit", "UILIB_TYPEID_EV_Exit", 6, 6082, 0) \
    X(UILIB_TYPEID_EV_SetFocus, "UILIB_TYPEID_EV_SetFocus", "UILIB_TYPEID_EV_SetFocus", 6, 6083, 0) \
    X(UILIB_TYPEID_EV_Index, "UILIB_TYPEID_EV_Index", "UILIB_TYPEID_EV_Index", 6, 6084, 0) \
    X(UILIB_TYPEID_EV_SetChild, "UILIB_TYPEID_EV_SetChild", "UILIB_TYPEID_EV_SetChild", 6, 6085, 0) \
    X(UILIB_TYPEID_EV_Activate, "UILIB_TYPEID_EV_Activate", "UILIB_TYPEID_EV_Activate", 6, 6086, 0) \
    X(UILIB_TYPEID_EV_Commit, "UILIB_TYPEID_EV_Commit", "UILIB_TYPEID_EV_Commit", 6, 6087, 0) \
    X(UILIB_TYPEID_EV_SetChar, "UILIB_TYPEID_EV_SetChar", "UILIB_TYPEID_EV_SetChar", 6, 6088, 0) \
    X(UILIB_TYPEID_EV_NavBack, "UILIB_TYPEID_EV_NavBack", "UILIB_TYPEID_EV_NavBack", 6, 6089, 0) \
    X(UILIB_TYPEID_EV_Exception, "UILIB_TYPEID_EV_Exception", "UILIB_TYPEID_EV_Exception", 6, 6090, 0) \
    X(UILIB_TYPEID_EV_ColourSingle, "UILIB_TYPEID_EV_ColourSingle", "UILIB_TYPEID_EV_ColourSingle", 6, 6091, 0) \
    X(UILIB_TYPEID_EV_SetColourSingle, "UILIB_TYPEID_EV_SetColourSingle", "UILIB_TYPEID_EV_SetColourSingle", 6, 6092, 0) \
    X(UILIB_TYPEID_EV_RegUIComp, "UILIB_TYPEID_EV_RegUIComp", "UILIB_TYPEID_EV_RegUIComp", 6, 6093, 0) \
    X(UILIB_TYPEID_EV_Sound, "UILIB_TYPEID_EV_Sound", "UILIB_TYPEID_EV_Sound", 6, 6094, 0) \
    X(UILIB_TYPEID_EV_SoundStream, "UILIB_TYPEID_EV_SoundStream", "UILIB_TYPEID_EV_SoundStream", 6, 6095, 0) \
    X(UILIB_TYPEID_EV_StopSound, "UILIB_TYPEID_EV_StopSound", "UILIB_TYPEID_EV_StopSound", 6, 6096, 0) \
    X(UILIB_TYPEID_EV_ActivatePos, "UILIB_TYPEID_EV_ActivatePos", "UILIB_TYPEID_EV_ActivatePos", 6, 6097, 0) \
    X(UILIB_TYPEID_EV_ViewportAnimate, "UILIB_TYPEID_EV_ViewportAnimate", "UILIB_TYPEID_EV_ViewportAnimate", 6, 6098, 0) \
    X(UILIB_TYPEID_EV_FXSepia, "UILIB_TYPEID_EV_FXSepia", "UILIB_TYPEID_EV_FXSepia", 6, 6099, 0) \
    X(UILIB_TYPEID_EV_FXZoneFade, "UILIB_TYPEID_EV_FXZoneFade", "UILIB_TYPEID_EV_FXZoneFade", 6, 6100, 0) \
    X(UILIB_TYPEID_EV_ExitException, "UILIB_TYPEID_EV_ExitException", "UILIB_TYPEID_EV_ExitException", 6, 6101, 0) \
    X(UILIB_TYPEID_FlowOutput, "UILIB_TYPEID_FlowOutput", "UILIB_TYPEID_FlowOutput", 6, 6102, 0) \
    X(UILIB_TYPEID_3DIcon, "UILIB_TYPEID_3DIcon", "UILIB_TYPEID_3DIcon", 6, 6103, 0) \
    X(UILIB_TYPEID_3DSpinner, "UILIB_TYPEID_3DSpinner", "UILIB_TYPEID_3DSpinner", 6, 6104, 0) \
    X(UILIB_TYPEID_3DGraph, "UILIB_TYPEID_3DGraph", "UILIB_TYPEID_3DGraph", 6, 6105, 0) \
    X(UILIB_TYPEID_3DPent, "UILIB_TYPEID_3DPent", "UILIB_TYPEID_3DPent", 6, 6106, 0) \
    X(UILIB_TYPEID_Widget, "UILIB_TYPEID_Widget", "UILIB_TYPEID_Widget", 6, 6107, 0) \
    X(UILIB_TYPEID_3DPieChart, "UILIB_TYPEID_3DPieChart", "UILIB_TYPEID_3DPieChart", 6, 6108, 0) \
    X(UILIB_TYPEID_EV_Clickable, "UILIB_TYPEID_EV_Clickable", "UILIB_TYPEID_EV_Clickable", 6, 6109, 0) \
    X(UILIB_TYPEID_EV_GlobalClickable, "UILIB_TYPEID_EV_GlobalClickable", "UILIB_TYPEID_EV_GlobalClickable", 6, 6110, 0) \
    X(KTCORE_TYPEID_Comm, "KTCORE_TYPEID_Comm", "KTCORE_TYPEID_Comm", 7, 7001, 0) \
    X(KTCORE_TYPEID_Person, "KTCORE_TYPEID_Person", "KTCORE_TYPEID_Person", 7, 7002, 1) \
    X(KTCORE_TYPEID_Player, "KTCORE_TYPEID_Player", "KTCORE_TYPEID_Player", 7, 7003, 1) \
    X(KTCORE_TYPEID_Manager, "KTCORE_TYPEID_Manager", "KTCORE_TYPEID_Manager", 7, 7004, 1) \
    X(KTCORE_TYPEID_AssManager, "KTCORE_TYPEID_AssManager", "KTCORE_TYPEID_AssManager", 7, 7005, 1) \
    X(KTCORE_TYPEID_Scout, "KTCORE_TYPEID_Scout", "KTCORE_TYPEID_Scout", 7, 7006, 1) \
    X(KTCORE_TYPEID_Coach, "KTCORE_TYPEID_Coach", "KTCORE_TYPEID_Coach", 7, 7007, 1) \
    X(KTCORE_TYPEID_Physio, "KTCORE_TYPEID_Physio", "KTCORE_TYPEID_Physio", 7, 7008, 1) \
    X(KTCORE_TYPEID_ManCoach, "KTCORE_TYPEID_ManCoach", "KTCORE_TYPEID_ManCoach", 7, 7009, 0) \
    X(KTCORE_TYPEID_GoalKeeperTrainer, "KTCORE_TYPEID_GoalKeeperTrainer", "KTCORE_TYPEID_GoalKeeperTrainer", 7, 7010, 0) \
    X(KTCORE_TYPEID_Secretary, "KTCORE_TYPEID_Secretary", "KTCORE_TYPEID_Secretary", 7, 7011, 0) \
    X(KTCORE_TYPEID_Chairman, "KTCORE_TYPEID_Chairman", "KTCORE_TYPEID_Chairman", 7, 7012, 0) \
    X(KTCORE_TYPEID_Fixture, "KTCORE_TYPEID_Fixture", "KTCORE_TYPEID_Fixture", 7, 7013, 1) \
    X(KTCORE_TYPEID_Club, "KTCORE_TYPEID_Club", "KTCORE_TYPEID_Club", 7, 7014, 1) \
    X(KTCORE_TYPEID_Stadium, "KTCORE_TYPEID_Stadium", "KTCORE_TYPEID_Stadium", 7, 7015, 0) \
    X(KTCORE_TYPEID_City, "KTCORE_TYPEID_City", "KTCORE_TYPEID_City", 7, 7016, 0) \
    X(KTCORE_TYPEID_Country, "KTCORE_TYPEID_Country", "KTCORE_TYPEID_Country", 7, 7017, 0) \
    X(KTCORE_TYPEID_Contract, "KTCORE_TYPEID_Contract", "KTCORE_TYPEID_Contract", 7, 7018, 0) \
    X(KTCORE_TYPEID_Message, "KTCORE_TYPEID_Message", "KTCORE_TYPEID_Message", 7, 7019, 0) \
    X(KTCORE_TYPEID_League, "KTCORE_TYPEID_League", "KTCORE_TYPEID_League", 7, 7020, 1) \
    X(KTCORE_TYPEID_Tactic, "KTCORE_TYPEID_Tactic", "KTCORE_TYPEID_Tactic", 7, 7021, 0) \
    X(KTCORE_TYPEID_User, "KTCORE_TYPEID_User", "KTCORE_TYPEID_User", 7, 7022, 1) \
    X(KTCORE_TYPEID_Stand, "KTCORE_TYPEID_Stand", "KTCORE_TYPEID_Stand", 7, 7023, 0) \
    X(KTCORE_TYPEID_Result, "KTCORE_TYPEID_Result", "KTCORE_TYPEID_Result", 7, 7024, 0) \
    X(KTCORE_TYPEID_ComManager, "KTCORE_TYPEID_ComManager", "KTCORE_TYPEID_ComManager", 7, 7025, 1) \
    X(KTCORE_TYPEID_Bank, "KTCORE_TYPEID_Bank", "KTCORE_TYPEID_Bank", 7, 7026, 0) \
    X(KTCORE_TYPEID_SponsorContract, "KTCORE_TYPEID_SponsorContract", "KTCORE_TYPEID_SponsorContract", 7, 7027, 0) \
    X(KTCORE_TYPEID_Facility, "KTCORE_TYPEID_Facility", "KTCORE_TYPEID_Facility", 7, 7028, 1) \
    X(KTCORE_TYPEID_BusinessCentre, "KTCORE_TYPEID_BusinessCentre", "KTCORE_TYPEID_BusinessCentre", 7, 7029, 0) \
    X(KTCORE_TYPEID_CityShop, "KTCORE_TYPEID_CityShop", "KTCORE_TYPEID_CityShop", 7, 7030, 0) \
    X(KTCORE_TYPEID_CentreShop, "KTCORE_TYPEID_CentreShop", "KTCORE_TYPEID_CentreShop", 7, 7031, 0) \
    X(KTCORE_TYPEID_MedicalCentre, "KTCORE_TYPEID_MedicalCentre", "KTCORE_TYPEID_MedicalCentre", 7, 7032, 1) \
    X(KTCORE_TYPEID_Press, "KTCORE_TYPEID_Press", "KTCORE_TYPEID_Press", 7, 7033, 0) \
    X(KTCORE_TYPEID_Emotion, "KTCORE_TYPEID_Emotion", "KTCORE_TYPEID_Emotion", 7, 7034, 0) \
    X(KTCORE_TYPEID_Reaction, "KTCORE_TYPEID_Reaction", "KTCORE_TYPEID_Reaction", 7, 7035, 0) \
    X(KTCORE_TYPEID_TransOffer, "KTCORE_TYPEID_TransOffer", "KTCORE_TYPEID_TransOffer", 7, 7036, 0) \
    X(KTCORE_TYPEID_Cup, "KTCORE_TYPEID_Cup", "KTCORE_TYPEID_Cup", 7, 7037, 1) \
    X(KTCORE_TYPEID_Journalist, "KTCORE_TYPEID_Journalist", "KTCORE_TYPEID_Journalist", 7, 7038, 0) \
    X(KTCORE_TYPEID_StatDisciplinary, "KTCORE_TYPEID_StatDisciplinary", "KTCORE_TYPEID_StatDisciplinary", 7, 7039, 0) \
    X(KTCORE_TYPEID_StatTopAttendance, "KTCORE_TYPEID_StatTopAttendance", "KTCORE_TYPEID_StatTopAttendance", 7, 7040, 0) \
    X(KTCORE_TYPEID_StatTopScorers, "KTCORE_TYPEID_StatTopScorers", "KTCORE_TYPEID_StatTopScorers", 7, 7041, 0) \
    X(KTCORE_TYPEID_StatPlayerPerf, "KTCORE_TYPEID_StatPlayerPerf", "KTCORE_TYPEID_StatPlayerPerf", 7, 7042, 0) \
    X(KTCORE_TYPEID_StatClubSpending, "KTCORE_TYPEID_StatClubSpending", "KTCORE_TYPEID_StatClubSpending", 7, 7043, 0) \
    X(KTCORE_TYPEID_StatPlayerMonth, "KTCORE_TYPEID_StatPlayerMonth", "KTCORE_TYPEID_StatPlayerMonth", 7, 7044, 0) \
    X(KTCORE_TYPEID_StatPlayerYear, "KTCORE_TYPEID_StatPlayerYear", "KTCORE_TYPEID_StatPlayerYear", 7, 7045, 0) \
    X(KTCORE_TYPEID_StatYPlayerMonth, "KTCORE_TYPEID_StatYPlayerMonth", "KTCORE_TYPEID_StatYPlayerMonth", 7, 7046, 0) \
    X(KTCORE_TYPEID_StatYPlayerYear, "KTCORE_TYPEID_StatYPlayerYear", "KTCORE_TYPEID_StatYPlayerYear", 7, 7047, 0) \
    X(KTCORE_TYPEID_StatManagerMonth, "KTCORE_TYPEID_StatManagerMonth", "KTCORE_TYPEID_StatManagerMonth", 7, 7048, 0) \
    X(KTCORE_TYPEID_StatManagerYear, "KTCORE_TYPEID_StatManagerYear", "KTCORE_TYPEID_StatManagerYear", 7, 7049, 0) \
    X(KTCORE_TYPEID_StatTopScorersYear, "KTCORE_TYPEID_StatTopScorersYear", "KTCORE_TYPEID_StatTopScorersYear", 7, 7050, 0) \
    X(KTCORE_TYPEID_StatCompletedTransfer, "KTCORE_TYPEID_StatCompletedTransfer", "KTCORE_TYPEID_StatCompletedTransfer", 7, 7051, 0) \
    X(KTCORE_TYPEID_Staff, "KTCORE_TYPEID_Staff", "KTCORE_TYPEID_Staff", 7, 7052, 0) \
    X(KTCORE_TYPEID_LoanOffer, "KTCORE_TYPEID_LoanOffer", "KTCORE_TYPEID_LoanOffer", 7, 7053, 0) \
    X(KTCORE_TYPEID_Appointment, "KTCORE_TYPEID_Appointment", "KTCORE_TYPEID_Appointment", 7, 7054, 0) \
    X(KTCORE_TYPEID_Conversation, "KTCORE_TYPEID_Conversation", "KTCORE_TYPEID_Conversation", 7, 7055, 0) \
    X(KTCORE_TYPEID_Match, "KTCORE_TYPEID_Match", "KTCORE_TYPEID_Match", 7, 7056, 0) \
    X(KTCORE_TYPEID_Search, "KTCORE_TYPEID_Search", "KTCORE_TYPEID_Search", 7, 7057, 0) \
    X(KTCORE_TYPEID_ISMessage, "KTCORE_TYPEID_ISMessage", "KTCORE_TYPEID_ISMessage", 7, 7058, 0) \
    X(KTCORE_TYPEID_TrainingCentre, "KTCORE_TYPEID_TrainingCentre", "KTCORE_TYPEID_TrainingCentre", 7, 7059, 1) \
    X(KTCORE_TYPEID_News, "KTCORE_TYPEID_News", "KTCORE_TYPEID_News", 7, 7060, 0) \
    X(KTCORE_TYPEID_Supporters, "KTCORE_TYPEID_Supporters", "KTCORE_TYPEID_Supporters", 7, 7061, 0) \
    X(KTCORE_TYPEID_PDQCompetition, "KTCORE_TYPEID_PDQCompetition", "KTCORE_TYPEID_PDQCompetition", 7, 7062, 0) \
    X(KTCORE_TYPEID_PDQIf, "KTCORE_TYPEID_PDQIf", "KTCORE_TYPEID_PDQIf", 7, 7063, 0) \
    X(KTCORE_TYPEID_NDS, "KTCORE_TYPEID_NDS", "KTCORE_TYPEID_NDS", 7, 7064, 0) \
    X(KTCORE_TYPEID_CatalogueFacility, "KTCORE_TYPEID_CatalogueFacility", "KTCORE_TYPEID_CatalogueFacility", 7, 7065, 0) \
    X(KTCORE_TYPEID_CVEntry, "KTCORE_TYPEID_CVEntry", "KTCORE_TYPEID_CVEntry", 7, 7066, 0) \
    X(KTCORE_TYPEID_ScoutTask, "KTCORE_TYPEID_ScoutTask", "KTCORE_TYPEID_ScoutTask", 7, 7067, 0) \
    X(KTCORE_TYPEID_PhysioTask, "KTCORE_TYPEID_PhysioTask", "KTCORE_TYPEID_PhysioTask", 7, 7068, 0) \
    X(KTCORE_TYPEID_CoachTask, "KTCORE_TYPEID_CoachTask", "KTCORE_TYPEID_CoachTask", 7, 7069, 0) \
    X(KTCORE_TYPEID_PhysioHistory, "KTCORE_TYPEID_PhysioHistory", "KTCORE_TYPEID_PhysioHistory", 7, 7070, 0) \
    X(KTCORE_TYPEID_Agent, "KTCORE_TYPEID_Agent", "KTCORE_TYPEID_Agent", 7, 7072, 0) \
    X(KTCORE_TYPEID_CompStub, "KTCORE_TYPEID_CompStub", "KTCORE_TYPEID_CompStub", 7, 7073, 0) \
    X(KTCORE_TYPEID_CompStage, "KTCORE_TYPEID_CompStage", "KTCORE_TYPEID_CompStage", 7, 7074, 0) \
    X(KTCORE_TYPEID_Core, "KTCORE_TYPEID_Core", "KTCORE_TYPEID_Core", 7, 7077, 1) \
    X(KTCORE_TYPEID_FSM_State, "KTCORE_TYPEID_FSM_State", "KTCORE_TYPEID_FSM_State", 7, 7078, 0) \
    X(KTCORE_TYPEID_FSM_Opinion, "KTCORE_TYPEID_FSM_Opinion", "KTCORE_TYPEID_FSM_Opinion", 7, 7079, 0) \
    X(KTCORE_TYPEID_MissionReg, "KTCORE_TYPEID_MissionReg", "KTCORE_TYPEID_MissionReg", 7, 7080, 0) \
    X(KTCORE_TYPEID_Mission, "KTCORE_TYPEID_Mission", "KTCORE_TYPEID_Mission", 7, 7081, 0) \
    X(KTCORE_TYPEID_ScoreReg, "KTCORE_TYPEID_ScoreReg", "KTCORE_TYPEID_ScoreReg", 7, 7082, 0) \
    X(KTCORE_TYPEID_Score, "KTCORE_TYPEID_Score", "KTCORE_TYPEID_Score", 7, 7083, 0) \
    X(KTCORE_TYPEID_UnityRegistry, "KTCORE_TYPEID_UnityRegistry", "KTCORE_TYPEID_UnityRegistry", 7, 7085, 0) \
    X(KTCORE_TYPEID_UnityLayer, "KTCORE_TYPEID_UnityLayer", "KTCORE_TYPEID_UnityLayer", 7, 7086, 0) \
    X(KTCORE_TYPEID_PlayerUnity, "KTCORE_TYPEID_PlayerUnity", "KTCORE_TYPEID_PlayerUnity", 7, 7087, 0) \
    X(KTCORE_TYPEID_Mover, "KTCORE_TYPEID_Mover", "KTCORE_TYPEID_Mover", 7, 7088, 0) \
    X(SER_TYPEID_cSDomain, "SER_TYPEID_cSDomain", "SER_TYPEID_cSDomain", 8, 8001, 0) \
    X(SER_TYPEID_cSField, "SER_TYPEID_cSField", "SER_TYPEID_cSField", 8, 8002, 0) \
    X(SER_TYPEID_cSVersion, "SER_TYPEID_cSVersion", "SER_TYPEID_cSVersion", 8, 8003, 0) \
    X(SRDB_TYPEID_cSRDB_Template, "SRDB_TYPEID_cSRDB_Template", "SRDB_TYPEID_cSRDB_Template", 9, 9001, 0) \
    X(SRDB_TYPEID_cSRDB_TField, "SRDB_TYPEID_cSRDB_TField", "SRDB_TYPEID_cSRDB_TField", 9, 9002, 0) \
    X(SRDB_TYPEID_cSRDB_Table, "SRDB_TYPEID_cSRDB_Table", "SRDB_TYPEID_cSRDB_Table", 9, 9003, 0) \
    X(ESYS_TYPEID_Event, "ESYS_TYPEID_Event", "ESYS_TYPEID_Event", 10, 10001, 0) \
    X(ESYS_TYPEID_Global, "ESYS_TYPEID_Global", "ESYS_TYPEID_Global", 10, 10002, 0) \
    X(ESYS_TYPEID_Base, "ESYS_TYPEID_Base", "ESYS_TYPEID_Base", 10, 10003, 0) \
    X(ESYS_TYPEID_System, "ESYS_TYPEID_System", "ESYS_TYPEID_System", 10, 10004, 0) \
    X(ESYS_TYPEID_MemoryReg, "ESYS_TYPEID_MemoryReg", "ESYS_TYPEID_MemoryReg", 10, 10005, 0) \
    X(ESYS_TYPEID_Memory, "ESYS_TYPEID_Memory", "ESYS_TYPEID_Memory", 10, 10006, 0) \
    X(ESYS_TYPEID_MemorySystem, "ESYS_TYPEID_MemorySystem", "ESYS_TYPEID_MemorySystem", 10, 10007, 0) \
    X(FS_TYPEID_Criteria, "FS_TYPEID_Criteria", "FS_TYPEID_Criteria", 11, 11001, 0) \
    X(FS_TYPEID_Searchable, "FS_TYPEID_Searchable", "FS_TYPEID_Searchable", 11, 11002, 0) \
    X(MS_TYPEID_Mission, "MS_TYPEID_Mission", "MS_TYPEID_Mission", 12, 12001, 0) \
    X(LUA_TYPEID_Process, "LUA_TYPEID_Process", "LUA_TYPEID_Process", 13, 13001, 0) \
    X(LUA_TYPEID_SS_Processor, "LUA_TYPEID_SS_Processor", "LUA_TYPEID_SS_Processor", 13, 13002, 0) \
    X(LUA_TYPEID_SS_FSM, "LUA_TYPEID_SS_FSM", "LUA_TYPEID_SS_FSM", 13, 13003, 0) \
    X(LUA_TYPEID_SS_Mission, "LUA_TYPEID_SS_Mission", "LUA_TYPEID_SS_Mission", 13, 13004, 0) \
    X(FSM_TYPEID_System, "FSM_TYPEID_System", "FSM_TYPEID_System", 14, 14001, 0) \
    X(FSM_TYPEID_Opinion, "FSM_TYPEID_Opinion", "FSM_TYPEID_Opinion", 14, 14002, 0)

// Number of rows in BPC_BUILTIN_TYPES, kept by hand: the preprocessor does not derive it, so
// adding or removing a row means changing this number too. It is made up of 55 rows with index 0
// (groups 1, 2, 4 and 5) and 214 with a fixed index (groups 6 to 14). It counts types and is not
// an upper bound for their indices: the fixed ones have gaps, such as 6009, 6041 and 7071, and run
// up to 14002. An array of this size therefore cannot be indexed by type index.
constexpr int32_t BPC_BUILTIN_TYPE_COUNT = 269;

// Each variable holds its type's index once the registry has registered it, 0 before.
#define BPC_DECLARE_TYPE_VARIABLE(var, name, label, group, index, searchable) extern uint16_t var;
// Expands each row to a declaration such as `extern uint16_t BPC_TYPEID_cID;` and drops the other
// five columns. The .cpp expands the same list into the definitions, so a new row gives both, and
// its variable must be a unique identifier. The definitions start from the constant 0, so code
// running during static initialisation reads 0 rather than garbage. Rows with index 0 are numbered
// by position: BPC_TYPEID_cID is 1, BPC_TYPEID_World 7, ZEIO_TYPEID_Light 22 and
// ZE_TYPEID_Font_Poly 55. Inserting or moving such a row renumbers the ones after it, while rows
// with a fixed index keep theirs.
BPC_BUILTIN_TYPES(BPC_DECLARE_TYPE_VARIABLE)
#undef BPC_DECLARE_TYPE_VARIABLE
