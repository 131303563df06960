/** @file UI_MenuResource.h The menu resource kind's callbacks: a scene read from the resource's menu file. */
#pragma once

class cRM_Resource;

// A new scene, made current, with the resource's menu file read into it (also when the file is refused: the
// scene is then empty); null when no UI system exists or the resource is no menu.
void* Create_Menu_Scene(cRM_Resource* resource);
// Deletes the resource's scene.
void UI_UnloadMenuScene(cRM_Resource* resource);
