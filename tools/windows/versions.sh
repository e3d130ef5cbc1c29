# What the Windows build is made of, named once for every script that
# builds, tests or packages it (sourced, not run).
qt_version=6.8.2
qtbase_tarball=qt6-base_6.8.2+dfsg.orig.tar.xz
qtsvg_tarball=qt6-svg_6.8.2.orig.tar.xz
simdjson_version=3.0.1
simdjson_tarball=simdjson_3.0.1.orig.tar.gz
windows_triplet=x86_64-w64-mingw32

# The cache outlives checkouts and is shared by every run on the machine.
windows_cache=${CORVANE_WINDOWS_CACHE:-$HOME/.cache/corvane3}
host_qt="$windows_cache/qt-$qt_version-host"
windows_qt="$windows_cache/qt-$qt_version-$windows_triplet"
# Written into the cache when it is complete; a change here rebuilds it.
windows_qt_recipe="$qtbase_tarball $qtsvg_tarball $simdjson_tarball, recipe 3"
