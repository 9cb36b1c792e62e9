// The commands of the application's map. Here, below the application, so
// that the documents that only route them on need not know it.
#pragma once

#include "platform/win/types.h"

constexpr UINT ID_TEXT_HIGHLIGHT = 53250;
constexpr UINT ID_LIST_AS_TABLE = 53280;
constexpr UINT ID_LIST_AS_LIST = 53281;
constexpr UINT ID_FAVORITES = 53283;
constexpr UINT ID_CONFIGURE_DB = 53294;
constexpr UINT ID_ANCHOR_HIGHLIGHT = 53301;
constexpr UINT ID_MULTI_BASE_FIND = 53312;
constexpr UINT ID_ORV_HELP = 57670;
