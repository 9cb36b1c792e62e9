# The sample base's sources as Debian 12's packages lay them out (see
# scripts/run-packages.txt); sourced by scripts/run and the benchmarks in
# tools/bench/.

# GIMP: every page directly in ru/, its pictures in ru/images/: root and
# page folder are ru/.
sample_gimp=/usr/share/gimp/2.0/help/ru
# LibreOffice: the pages under ru/ (ru/text/... and ru/noscript.html) link
# the help folder's media/ through their <base href>, so the root is the
# help folder and ru/ its page folder; help.html and index.html beside ru/
# are not pages.
sample_libreoffice=/usr/share/libreoffice/help
sample_libreoffice_pages=ru
# The synonyms the base is compiled with: a list made for the pages'
# subject, kept beside this file.
sample_thesaurus=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/sample-synonyms.txt

# orvbasemake's roots, and the folders that hold the pages.
sample_roots=("GIMP=$sample_gimp" "LibreOffice=$sample_libreoffice,$sample_libreoffice_pages")
sample_page_folders=("$sample_gimp" "$sample_libreoffice/$sample_libreoffice_pages")
# The page folders as the base stores its pages' paths (each root's files
# under a folder named after its FOLDER): omindex is given them as URLs,
# so that the query benchmark can tell one page on both sides.
sample_page_urls=("/$(basename "$sample_gimp")/"
  "/$(basename "$sample_libreoffice")/$sample_libreoffice_pages/")

# omindex's options for the page folders, one run per folder into one
# database: --no-delete keeps what the earlier runs added (without it each
# run drops the documents it did not see), and the pictures in the page
# folders are no pages.
sample_omindex_options=(--no-delete -M svg:skip -M xml:skip --stemmer=russian)

# sample_pages FOLDER PACKAGE...: the number of .html files the packages
# installed under FOLDER, counted from their file lists.
sample_pages() {
  local folder=$1
  shift
  dpkg -L "$@" | awk -v p="$folder/" 'index($0, p) == 1 && /\.html$/' | sort -u |
    while read -r file; do [ -f "$file" ] && echo "$file"; done | wc -l
}
