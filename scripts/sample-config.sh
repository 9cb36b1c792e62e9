# The program's configuration on the sample base; sourced by scripts/run.
#
# sample_config FOLDER BIN: writes, from the templates in testdata/run,
# the main ini Orv.ini, the parameter file Orv.prm (only when there is
# none: the program keeps its own settings there) and the -RegIni file
# OrvStart.ini into FOLDER, an installation (the base compiler lays out
# its bases there and lists them in its OrvDbLst.ini), for the program and
# its libraries in BIN; the list of bases OrvDbLst.ini gets the include of
# the common base's Database/Common/Common.ini when it lacks one. The
# common base, where the user's bookmarks and the multi-base search's
# lists are kept, is made by BIN/orvbasemake with no pages only when
# FOLDER has none yet, so that what it holds outlives every run and every
# compilation of the other bases; its Common.ini is written again from its
# template each time, keeping its id, folder and definition file. Every
# file is written whole under a temporary name and only then renamed, so
# a failure leaves the previous files as they were.
# The text as a replacement of sed's s|||: its "\", "&" and "|" escaped.
sed_text() {
  printf '%s' "$1" | sed 's/[\\&|]/\\&/g'
}

# The value of "KEY = VALUE" in the ini file; empty when it has none.
ini_value() {
  sed -n "s/^$2 = \\(.*\\)\$/\\1/p" "$1" | tr -d '\r' | head -n 1
}

# sample_common_base FOLDER BIN: the common base in FOLDER/Database/Common,
# made when it is missing.
sample_common_base() {
  local folder=$1 bin=$2 empty log status
  [ -f "$folder/Database/Common/Common.ini" ] && return 0
  mkdir -p "$folder/Database" && empty=$(mktemp -d) || return 1
  log=$("$bin/orvbasemake" "$folder/Database/Common" "Избранное=$empty" 2>&1)
  status=$?
  [ "$status" -eq 0 ] || printf '%s\n' "$log" >&2
  rmdir "$empty"
  return $status
}

# The common base's include in the list of bases, and the part of it that
# any spelling of that include holds.
sample_common_include='#include = [St,Database\Common\Common.ini]'
sample_common_listed='[St,Database\Common\Common.ini]'

sample_config() {
  local folder=$1 bin=$2
  local templates name common commonid commonroot commondef failed=
  templates="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/testdata/run"
  sample_common_base "$folder" "$bin" || return 1
  common="$folder/Database/Common/Common.ini"
  commonid=$(ini_value "$common" DBID)
  commonroot=$(ini_value "$common" DbRootPath)
  commondef=$(ini_value "$common" DEFPATH)
  if [ -z "$commonid" ] || [ -z "$commonroot" ] || [ -z "$commondef" ]; then
    echo "sample_config: $common names no DBID, DbRootPath or DEFPATH" >&2
    return 1
  fi
  # The list of bases, in CR LF lines; an include is found whatever its case.
  : >"$folder/OrvDbLst.ini.tmp" || return 1
  if [ -f "$folder/OrvDbLst.ini" ]; then
    cp "$folder/OrvDbLst.ini" "$folder/OrvDbLst.ini.tmp" || failed=1
  fi
  if [ -z "$failed" ] && ! grep -qiF "$sample_common_listed" "$folder/OrvDbLst.ini.tmp"; then
    if [ -s "$folder/OrvDbLst.ini.tmp" ] && [ -n "$(tail -c 1 "$folder/OrvDbLst.ini.tmp")" ]; then
      printf '\r\n' >>"$folder/OrvDbLst.ini.tmp" || failed=1
    fi
    printf '%s\r\n' "$sample_common_include" >>"$folder/OrvDbLst.ini.tmp" || failed=1
  fi
  # Every file under its temporary name first; any failure removes them all.
  for name in Orv.ini OrvStart.ini Orv.prm Common.ini; do
    [ -z "$failed" ] || break
    if [ "$name" = Orv.prm ] && [ -f "$folder/$name" ]; then
      continue
    fi
    sed -e "s|{{DIR}}|$(sed_text "$folder")|g" -e "s|{{BIN}}|$(sed_text "$bin")|g" \
      -e "s|{{COMMONID}}|$(sed_text "$commonid")|g" -e "s|{{COMMONROOT}}|$(sed_text "$commonroot")|g" \
      -e "s|{{COMMONDEF}}|$(sed_text "$commondef")|g" \
      "$templates/$name" >"$folder/$name.tmp" || {
      failed=1
      break
    }
  done
  # The common base's ini is read in Windows-1251, as the compiler writes it.
  if [ -n "$failed" ] || ! iconv -f UTF-8 -t CP1251 "$folder/Common.ini.tmp" >"$common.tmp"; then
    rm -f "$folder"/{Orv.ini,OrvDbLst.ini,OrvStart.ini,Orv.prm,Common.ini}.tmp "$common.tmp"
    return 1
  fi
  rm -f "$folder/Common.ini.tmp"
  mv -f "$common.tmp" "$common" || return 1
  for name in Orv.ini OrvDbLst.ini OrvStart.ini Orv.prm; do
    if [ -f "$folder/$name.tmp" ]; then
      mv -f "$folder/$name.tmp" "$folder/$name" || return 1
    fi
  done
}
