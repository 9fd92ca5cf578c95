# Sourced by the tree checks from the top of the tree: the folder order of STITCHORA_FOLDERS in CMakeLists.txt
# into `folders`, and those of them that are there, with bench and fuzz, into `scan`. A tree without the list
# stops the caller with status 2; $check names the caller in the message.
if [ ! -f CMakeLists.txt ]; then
    echo "$check: no CMakeLists.txt in $PWD" >&2
    exit 2
fi
# The words between "set(STITCHORA_FOLDERS" and the closing parenthesis, as the build reads them.
folders=$(sed -e 's/#.*//' CMakeLists.txt | tr '\n' ' ' |
          sed -n -E 's/.*set\([[:space:]]*STITCHORA_FOLDERS([^)]*)\).*/\1/p')
if [ -z "${folders// /}" ]; then
    echo "$check: no STITCHORA_FOLDERS list in $PWD/CMakeLists.txt" >&2
    exit 2
fi
scan=()
for f in $folders bench fuzz; do
    if [ -d "$f" ]; then scan+=("$f"); fi
done
