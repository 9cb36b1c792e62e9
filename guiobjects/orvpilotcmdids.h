// The command ids of the reference-book commands that the GUI objects
// handle (the pilot navigator's, and the find command the shift trees
// share), and the menu resource of the pilot's context menus. The pilot
// saves its list with the framework's save-as command (ID_FILE_SAVE_AS).
#pragma once

#include "platform/win/types.h"

constexpr UINT ID_ADD_TO_BINDER = 53255;
constexpr UINT ID_FIND_TEXT = 53261;
constexpr UINT ID_CREATE_GROUP = 53262;
constexpr UINT ID_INDICATOR_DOCSTATUS = 53268;
constexpr UINT ID_UP_LEVEL = 53270;
constexpr UINT ID_SORT = 53271;
constexpr UINT ID_ADD_TO_FAVORITES = 53282;
constexpr UINT ID_ADD_FILE_TO_DB = 53284;
constexpr UINT ID_REMOVE_FROM_DB = 53285;
constexpr UINT ID_ATTRIBUTES = 53289;
constexpr UINT ID_REF_TO_VIEW = 53291;
constexpr UINT ID_SEND_TO_FRONTPAGE = 53310;
constexpr UINT ID_SEND_TO_WORD = 53313;

// The menu resource holding the popups "OrvPilot" and "OrvPilotEd".
constexpr UINT IDR_PILOT_MENU = 29448;
