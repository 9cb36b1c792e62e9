/*
 * Builds the scripts that put marks on a page's named anchors without an address and take them off
 * again. The icons are drawn as SVG text, packed into data addresses inside a style sheet, and the
 * sheet is quoted into the script that switches the marks on. That script leaves its sheet, boxes
 * and handlers in window.__orvAnchorMarks, which the switching-off script needs to undo the work.
 * The same property keeps a second "on" from marking the page twice.
 */
#include "htmlview/mshtmlanchormarks.h"

const char kMsHtmlAnchorClickMember[] = "OnAnchorClick";

namespace {

// The room left of the anchor's text, and the icon's size.
constexpr int kMarkWidth = 20;

// A data address of an SVG image, for a style sheet's url("...").
std::string SvgDataAddress(const std::string& svg)
{
    // A raw '#' would begin the address's fragment and cut the image short, and a '"' would end
    // the url("...") around it. So '#FF0000' becomes '%23FF0000'.
    std::string address = "data:image/svg+xml,";
    for (char ch : svg) {
        if (ch == '#')
            address += "%23";
        else if (ch == '"')
            address += '\'';
        else
            address += ch;
    }
    return address;
}

// The anchor's z-index of 0 opens a stacking context of its own, so the box at -1 lies behind the
// anchor's text but not behind the page. The first rule's selectors must pick the same anchors as
// the script's test for a missing or empty href. The pressed icon needs both the hot and the
// pressed class, so pressing beside the icon does not show it.
std::string StyleSheet()
{
    const std::string w = std::to_string(kMarkWidth) + "px";
    // One pixel less, 19px, makes the bracket overlap the edge of the icon's column.
    const std::string inner = std::to_string(kMarkWidth - 1) + "px";
    return
        // The anchors keep their own attributes; these rules give them the
        // room and make them the box the marks are placed in.
        "a[name]:not([href]), a[name][href=''] {"
        " display: inline-block !important; position: relative !important; z-index: 0;"
        " padding-left: " + w + " !important; }"
        // Below the anchor's text, never hit: the anchor gets every event.
        "span[data-orv].orvMark {"
        " position: absolute !important; left: 0; top: 0; right: 0; bottom: 0; z-index: -1;"
        " display: block !important; pointer-events: none; margin: 0; padding: 0; border: none; }"
        "span[data-orv].orvMark > span { position: absolute; display: block; margin: 0; padding: 0; }"
        "span[data-orv].orvMark > .orvMarkIcon {"
        " left: 0; top: 0; width: " + w + "; height: " + w + ";"
        " background: url(\"" + SvgDataAddress(MsHtmlAnchorIcon(false, false)) + "\") no-repeat; }"
        "span[data-orv].orvMarkHot > .orvMarkIcon {"
        " background-image: url(\"" + SvgDataAddress(MsHtmlAnchorIcon(true, false)) + "\"); }"
        "span[data-orv].orvMarkHot.orvMarkPressed > .orvMarkIcon {"
        " background-image: url(\"" + SvgDataAddress(MsHtmlAnchorIcon(true, true)) + "\"); }"
        "span[data-orv].orvMark > .orvMarkFill {"
        " display: none; left: " + w + "; right: " + w + "; top: 0; bottom: 0; background: rgb(244,244,173); }"
        "span[data-orv].orvMarkHot > .orvMarkFill { display: block; }"
        "span[data-orv].orvMark > .orvMarkBracket {"
        " left: " + inner + "; right: " + inner + "; top: 50%; bottom: 0; box-sizing: border-box;"
        " border: 1px solid rgb(0,192,0); border-top: none; border-bottom-style: dashed; }"
        "span[data-orv].orvMarkHot > .orvMarkBracket { border-color: rgb(255,0,0); }";
}

// text (one line) as a script's string literal in single quotes.
std::string Literal(const std::string& text)
{
    // The style sheet holds quotes of its own: [href=''] is written as [href=\'\'], or the literal
    // would end there.
    std::string literal = "'";
    for (char ch : text) {
        if (ch == '\\' || ch == '\'')
            literal += '\\';
        literal += ch;
    }
    return literal + "'";
}

}  // namespace

// Attributes use single quotes, which the data address keeps as they are. The size 20 is written
// out in the SVG and does not follow kMarkWidth, so the two must change together. Pressed moves
// the arrow by one pixel right and down, leaving the hot background in place.
std::string MsHtmlAnchorIcon(bool hot, bool pressed)
{
    const char* colour = hot ? "#FF0000" : "#FF00FF";
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20' viewBox='0 0 20 20'>";
    if (hot)
        svg += "<rect width='20' height='20' fill='#F4F4AD'/>";
    svg += pressed ? "<g transform='translate(1,1)'>" : "<g>";
    svg += std::string("<path d='M2 4 H7 Q14 4 14 11 V12' fill='none' stroke='") + colour +
           "' stroke-width='2'/><path d='M9.5 11 L14 17 L18.5 11 Z' fill='" + colour + "'/></g></svg>";
    return svg;
}

// clickFunction goes into the script unquoted, so it must be a JavaScript expression that yields a
// function; that function gets the anchor's name as a string. It is not used when on is false.
std::string MsHtmlAnchorMarksScript(bool on, const std::string& clickFunction)
{
    // Without stored state the script does nothing. Listeners come off only when given the same
    // function objects that were added, which is why each mark keeps its handlers. The parentNode
    // tests allow for a page that has already removed a box or the sheet itself.
    if (!on) {
        return "(function () {"
               " var state = window.__orvAnchorMarks;"
               " if (!state) return;"
               " delete window.__orvAnchorMarks;"
               " state.marks.forEach(function (mark) {"
               "  for (var type in mark.handlers) mark.anchor.removeEventListener(type, mark.handlers[type]);"
               "  if (mark.box.parentNode) mark.box.parentNode.removeChild(mark.box);"
               " });"
               " if (state.sheet.parentNode) state.sheet.parentNode.removeChild(state.sheet);"
               "})()";
    }
    const std::string w = std::to_string(kMarkWidth);
    // The value hot is -1 off the anchor, 0 on it and 1 over its 20 by 20 icon corner. A click is
    // reported when the button was pressed anywhere on the anchor and released over the icon;
    // entering the anchor again forgets an earlier press. The width is read after the sheet has
    // added 20 pixels of padding, so text 15 wide gives 35 and no bracket, and text 30 wide gives
    // 50 and one. The state property must stay configurable, or the other script could not delete
    // it.
    return "(function (report) {"
           " if (window.__orvAnchorMarks) return;"
           " var sheet = document.createElement('style');"
           " sheet.setAttribute('data-orv', '');"
           " sheet.textContent = " + Literal(StyleSheet()) + ";"
           " (document.head || document.documentElement).appendChild(sheet);"
           " function part(box, name) {"
           "  var span = document.createElement('span');"
           "  span.className = name;"
           "  box.appendChild(span);"
           " }"
           " function mark(anchor) {"
           "  var box = document.createElement('span');"
           "  box.setAttribute('data-orv', '');"
           "  box.className = 'orvMark';"
           "  part(box, 'orvMarkFill');"
           "  part(box, 'orvMarkIcon');"
           "  anchor.insertBefore(box, anchor.firstChild);"
           "  if (anchor.offsetWidth > 2 * " + w + ") part(box, 'orvMarkBracket');"
           "  var pressed = false, hot = -1;"
           "  function overIcon(event) {"
           "   var r = anchor.getBoundingClientRect();"
           "   return event.clientX - r.left < " + w + " && event.clientY - r.top < " + w + " ? 1 : 0;"
           "  }"
           "  function setHot(value) {"
           "   if (value === hot) return;"
           "   hot = value;"
           "   box.classList.toggle('orvMarkHot', hot === 1);"
           "  }"
           "  function setPressed(value) {"
           "   pressed = value;"
           "   box.classList.toggle('orvMarkPressed', value);"
           "  }"
           "  var handlers = {"
           "   mousedown: function (event) { setPressed(true); setHot(overIcon(event)); },"
           "   mouseup: function (event) {"
           "    var was = pressed;"
           "    setPressed(false);"
           "    setHot(overIcon(event));"
           "    if (was && hot === 1) report(String(anchor.name));"
           "   },"
           "   mouseenter: function (event) { setPressed(false); setHot(overIcon(event)); },"
           "   mousemove: function (event) { setHot(overIcon(event)); },"
           "   mouseleave: function () { setHot(-1); }"
           "  };"
           "  for (var type in handlers) anchor.addEventListener(type, handlers[type]);"
           "  return {anchor: anchor, box: box, handlers: handlers};"
           " }"
           " var marks = [];"
           " var anchors = document.anchors;"
           " for (var i = 0; i < anchors.length; i++) {"
           "  var href = anchors[i].getAttribute('href');"
           "  if (!href) marks.push(mark(anchors[i]));"
           " }"
           " Object.defineProperty(window, '__orvAnchorMarks',"
           "  {value: {sheet: sheet, marks: marks}, configurable: true});"
           "})(" + clickFunction + ")";
}
