#!/usr/bin/env bash
# Draws the program's toolbar and menu pictures (app/resources/orv/bitmap)
# from the symbolic icons of Debian's adwaita-icon-theme (CC-BY-SA 3.0 or
# LGPL 3; see bitmap/README.txt), recoloured: one picture per button in
# button order.
#   142, 144, 145  36×36 on white (the mask): normal, hot, disabled; 21
#                  pictures, picture 19 left blank, 20 the highlight-on one
#   146            16×16 with alpha, the same order: the menu pictures
#   342            16×15 with alpha: the configuration toolbar
# Needs imagemagick and adwaita-icon-theme (scripts/packages.txt).
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/orv/bitmap"
theme=/usr/share/icons/Adwaita
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

main=(document-open starred folder-new edit-delete edit-cut edit-copy edit-paste document-print
  system-search edit-find-replace bookmark-new list-add go-up edit-select-all go-down go-previous go-next
  view-list x-office-document - highlight)
config=(system-run emblem-system edit-copy media-optical go-up go-down insert-link mark-location)

icon() { ls "$theme/$1"x"$1"/*/"$2"-symbolic.symbolic.png | head -n 1; }

# picture SIZE NAME COLOUR FILE: one icon recoloured, with alpha.
picture() {
  local name=$2
  if [ "$name" = - ]; then
    convert -size "$1x$1" xc:none "PNG32:$4"
  elif [ "$name" = highlight ]; then
    # The highlight picture on a marker's yellow.
    convert -size "$1x$1" xc:none -fill '#f6d32d' -draw "roundrectangle 0,0 $(($1 - 1)),$(($1 - 1)) 3,3" \
      \( "$(icon "$1" edit-select-all)" -fill "$3" -colorize 100 \) -compose over -composite "PNG32:$4"
  else
    convert "$(icon "$1" "$name")" -fill "$3" -colorize 100 "PNG32:$4"
  fi
}

# strip NAMES-ARRAY SIZE COLOUR CELL-W CELL-H BACKGROUND OUTPUT
strip() {
  local -n names=$1
  local files=() i=0
  for name in "${names[@]}"; do
    picture "$2" "$name" "$3" "$work/$i.png"
    convert -size "$4x$5" "xc:$6" "$work/$i.png" -gravity center -compose over -composite "PNG32:$work/c$i.png"
    files+=("$work/c$i.png")
    i=$((i + 1))
  done
  if [ "$6" = white ]; then
    convert "${files[@]}" +append -background white -alpha remove -alpha off -type TrueColor "PNG24:$7"
  else
    convert "${files[@]}" +append "PNG32:$7"
  fi
  rm -f "$work"/*.png
}

strip main 32 '#3d3846' 36 36 white "$out/142.png"
strip main 32 '#1a5fb4' 36 36 white "$out/144.png"
strip main 32 '#9a9996' 36 36 white "$out/145.png"
strip main 16 '#3d3846' 16 16 none "$out/146.png"
strip config 16 '#3d3846' 16 15 none "$out/342.png"
