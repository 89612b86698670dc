#!/usr/bin/env bash
# Builds the Debian package from this tree: build-package/reelkeep_<version>_<arch>.deb, installed
# with "sudo apt install ./build-package/reelkeep_*.deb". The build runs in a copy of the tree, so
# that dpkg-buildpackage's files land in build-package/ and not beside the checkout.
# "--check" also runs lintian on the package (needs the lintian package).
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
--check) check=true ;;
"") ;;
*)
    echo "usage: scripts/package.sh [--check]" >&2
    exit 2
    ;;
esac

bash scripts/setup.sh package
project_version=$(sed -n 's/^project(Reelkeep VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
package_version=$(dpkg-parsechangelog -S Version)
if [ "$project_version" != "$package_version" ]; then
    echo "package.sh: debian/changelog is at $package_version but CMakeLists.txt at $project_version;" \
        "add a changelog entry (dch -v $project_version)" >&2
    exit 1
fi

out=$PWD/build-package
rm -rf "$out"
mkdir -p "$out/reelkeep-$package_version"
tar --exclude-vcs --exclude='./build*' --exclude='./obj-*' -cf - . | tar -xf - -C "$out/reelkeep-$package_version"
(cd "$out/reelkeep-$package_version" && dpkg-buildpackage -b -us -uc)
rm -rf "${out:?}/reelkeep-$package_version"
deb=$(ls "$out"/reelkeep_"$package_version"_*.deb)
echo "Built $deb"
if $check; then
    lintian --fail-on error "$deb"
fi
