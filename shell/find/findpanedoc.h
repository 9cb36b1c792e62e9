// ClFindPaneDoc: what the panes of a search window ask of the search
// document behind them. The search document derives from it; the panes
// find it through their view's document and do nothing without one.
//
// The inquiry stays the document's; items passed back are the inquiry's
// own. GUI thread only.
#pragma once

#include "platform/framework/winmsg.h"

class CDocument;
class TInquiryItem;
class TSInquiry;

// Sent to the form window shown: select condition wParam (0-based).
constexpr UINT WM_ORV_SELECTCONDITION = WM_USER + 16;
// The panel's and the list manager's codes of WM_SFC_USERNOTIFY.
constexpr WPARAM ORV_FIND_SHOWLIST = 1;   // show the found documents as a list
constexpr WPARAM ORV_FIND_CLEAR = 1006;   // lParam -1: every condition, else the form's current one

class ClFindPaneDoc {
public:
    virtual ~ClFindPaneDoc() = default;

    // The inquiry the tree lists, or null.
    virtual TSInquiry* GetInquiry() = 0;
    // Creates the item's input form window unless it has one.
    virtual void EnsureItemForm(TInquiryItem* item) = 0;
    // Shows the item's form in the list manager.
    virtual int ShowItemForm(TInquiryItem* item) = 0;
    // The form shown selects its n-th condition (0-based).
    virtual void SelectCondition(int n) = 0;
    // Drops the item's condition: 0 the item as a whole, n >= 1 its n-th sub-condition.
    virtual void DeleteCondition(TInquiryItem* item, int n) = 0;
    // Drops every condition of every item.
    virtual void ClearAll() = 0;
    // Keeps the found documents and opens their list.
    virtual int FinishSearch() = 0;
    // Offers a message of the list manager to the item forms first; non-zero when one took it.
    virtual LRESULT PreTranslateFindMessage(MSG* msg) = 0;
    // The list manager is going: the search stops reporting progress to its panel.
    virtual void OnListManagerGone() = 0;
};

// The search document of a view's document, or null.
ClFindPaneDoc* FindPaneDocOf(CDocument* document);
