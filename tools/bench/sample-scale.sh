# The sample base's sources at a scale factor, for the benchmarks that
# compare sizes: sourced after scripts/sample-base.sh.
#
# sample_scale FACTOR FOLDER: sets scaled_roots (orvbasemake's roots) and
# scaled_page_folders (the folders that hold their pages) to the sample
# roots plus FACTOR - 1 copies of each, made in FOLDER under other names
# (root title and folder name with the copy's number appended), so that a
# compiler and its peer see FACTOR times the pages and no two pages share a
# path. Copies are hard links where FOLDER is on the sources' file system
# (quick, and no room taken), real copies elsewhere.
sample_scale() {
  local factor=$1 folder=$2 root title rest source pages copy k
  scaled_roots=("${sample_roots[@]}")
  scaled_page_folders=("${sample_page_folders[@]}")
  for ((k = 2; k <= factor; k++)); do
    for root in "${sample_roots[@]}"; do
      title=${root%%=*}
      rest=${root#*=}
      source=${rest%%,*}
      pages=
      [ "$rest" != "$source" ] && pages=${rest#*,}
      copy="$folder/$(basename "$source")$k"
      if [ ! -d "$copy" ]; then
        mkdir -p "$folder"
        cp -al "$source" "$copy" 2>/dev/null || { rm -rf "$copy" && cp -a "$source" "$copy"; }
      fi
      if [ -n "$pages" ]; then
        scaled_roots+=("$title$k=$copy,$pages")
        scaled_page_folders+=("$copy/$pages")
      else
        scaled_roots+=("$title$k=$copy")
        scaled_page_folders+=("$copy")
      fi
    done
  done
}
