#!/usr/bin/env bash
# Installs every Debian package the suite needs to build, run and test. Safe to run again:
# it asks apt for nothing when all packages are already there.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkg-config ccache
    libwxgtk3.2-dev libgtk-3-dev libcairo2-dev libpango1.0-dev libfontconfig-dev
    libsqlite3-dev libhpdf-dev libpng-dev libjpeg-dev libtiff-dev zlib1g-dev libminizip-dev libdeflate-dev
    libgsf-1-dev catdoc unrtf uuid-dev libx11-dev libxtst-dev libwmf-dev libemf2svg-dev librsvg2-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth openbox clang libclang-rt-14-dev lld
    poppler-utils qpdf xdg-utils shared-mime-info desktop-file-utils libglib2.0-bin x11-apps netpbm
    fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra fonts-crosextra-carlito fonts-urw-base35
    fonts-symbola  # the pictographs of the "Webdings" symbol set
    python3-pil  # the picture bench sets its JPEG save against Pillow's
    wx3.2-i18n  # wxWidgets' own texts in Russian (its file dialogs' messages); GTK's come with libgtk-3-common
    python3-reportlab  # the PDF bench sets the design document against reportlab's
    llvm  # llvm-dwarfdump and llvm-symbolizer: the reach check reads which functions the programs' links kept
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
