# The program's configuration on the sample base; sourced by scripts/run.
#
# sample_config FOLDER BASE BIN: writes, from the templates in
# testdata/run, the main ini Orv.ini, the list of bases OrvDbLst.ini
# (including BASE/NAME.ini, BASE a folder below FOLDER), the parameter file
# Orv.prm (only when there is none: the program keeps its own settings
# there) and the -RegIni file OrvStart.ini, all into FOLDER, for the
# program and its libraries in BIN. Every file is written whole under a
# temporary name and only then renamed, so a failure leaves the previous
# files as they were.
# The text as a replacement of sed's s|||: its "\", "&" and "|" escaped.
sed_text() {
  printf '%s' "$1" | sed 's/[\\&|]/\\&/g'
}

sample_config() {
  local folder=$1 base=$2 bin=$3
  local templates name
  templates="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/testdata/run"
  # The base's ini relative to the main ini's folder, in Windows form.
  local relative="${base#"$folder"/}"
  relative="${relative//\//\\}\\$(basename "$base")"
  for name in Orv.ini OrvDbLst.ini OrvStart.ini Orv.prm; do
    if [ "$name" = Orv.prm ] && [ -f "$folder/$name" ]; then
      continue
    fi
    sed -e "s|{{DIR}}|$(sed_text "$folder")|g" -e "s|{{BIN}}|$(sed_text "$bin")|g" \
      -e "s|{{BASE}}|$(sed_text "$relative")|g" \
      "$templates/$name" >"$folder/$name.tmp" || {
      rm -f "$folder/$name.tmp"
      return 1
    }
  done
  for name in Orv.ini OrvDbLst.ini OrvStart.ini Orv.prm; do
    if [ -f "$folder/$name.tmp" ]; then
      mv -f "$folder/$name.tmp" "$folder/$name" || return 1
    fi
  done
}
