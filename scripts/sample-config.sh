# The program's configuration on the sample base; sourced by scripts/run.
#
# sample_config FOLDER BASE BIN: writes, from the templates in
# testdata/run, the main ini Orv.ini, the list of bases OrvDbLst.ini
# (including BASE/NAME.ini, BASE a folder below FOLDER, and the common
# base's Database/Common/Common.ini), the parameter file Orv.prm (only
# when there is none: the program keeps its own settings there) and the
# -RegIni file OrvStart.ini, all into FOLDER, for the program and its
# libraries in BIN. The common base, where the user's bookmarks and the
# multi-base search's lists are kept, is made by BIN/orvbasemake with no
# pages only when FOLDER has none yet, so that what it holds outlives
# every run and every compilation of BASE; its Common.ini is written again
# from its template each time, keeping its id and folder. Every file is
# written whole under a temporary name and only then renamed, so a failure
# leaves the previous files as they were.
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

sample_config() {
  local folder=$1 base=$2 bin=$3
  local templates name common commonid commonroot failed=
  templates="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/testdata/run"
  # The base's ini relative to the main ini's folder, in Windows form.
  local relative="${base#"$folder"/}"
  relative="${relative//\//\\}\\$(basename "$base")"
  sample_common_base "$folder" "$bin" || return 1
  common="$folder/Database/Common/Common.ini"
  commonid=$(ini_value "$common" DBID)
  commonroot=$(ini_value "$common" DbRootPath)
  if [ -z "$commonid" ] || [ -z "$commonroot" ]; then
    echo "sample_config: $common names no DBID or DbRootPath" >&2
    return 1
  fi
  # Every file under its temporary name first; any failure removes them all.
  for name in Orv.ini OrvDbLst.ini OrvStart.ini Orv.prm Common.ini; do
    if [ "$name" = Orv.prm ] && [ -f "$folder/$name" ]; then
      continue
    fi
    sed -e "s|{{DIR}}|$(sed_text "$folder")|g" -e "s|{{BIN}}|$(sed_text "$bin")|g" \
      -e "s|{{BASE}}|$(sed_text "$relative")|g" -e "s|{{COMMONID}}|$(sed_text "$commonid")|g" \
      -e "s|{{COMMONROOT}}|$(sed_text "$commonroot")|g" \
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
