# Each dependency names the Debian package that brings it, so a failed configure says what to install.
function(orq_require found pkg what)
  if(NOT ${found})
    message(FATAL_ERROR "${what} not found: install the Debian package '${pkg}' (scripts/setup.sh installs everything).")
  endif()
endfunction()

foreach(_m Core Gui Widgets Test Network Svg)
  find_package(Qt5${_m} 5.15 QUIET)
  orq_require(Qt5${_m}_FOUND "qtbase5-dev" "Qt5 ${_m}")
endforeach()
find_package(Qt5Svg 5.15 QUIET)
orq_require(Qt5Svg_FOUND "libqt5svg5-dev" "Qt5 Svg")
find_package(Qt5SerialPort 5.15 QUIET)
orq_require(Qt5SerialPort_FOUND "libqt5serialport5-dev" "Qt5 SerialPort")
find_package(Qt5Bluetooth 5.15 QUIET)
orq_require(Qt5Bluetooth_FOUND "qtconnectivity5-dev" "Qt5 Bluetooth")
find_package(Qt5LinguistTools 5.15 QUIET)
orq_require(Qt5LinguistTools_FOUND "qttools5-dev" "Qt5 LinguistTools")

find_package(PkgConfig QUIET)
orq_require(PKG_CONFIG_FOUND "pkg-config" "pkg-config")
pkg_check_modules(HIDAPI QUIET IMPORTED_TARGET hidapi-hidraw)
orq_require(HIDAPI_FOUND "libhidapi-dev" "hidapi (hidapi-hidraw)")

find_package(ZXing QUIET)
orq_require(ZXing_FOUND "libzxing-dev" "zxing-cpp")

# On Linux udev tells when serial ports and HID devices come and go.
set(ORQ_HAVE_UDEV OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  pkg_check_modules(UDEV QUIET IMPORTED_TARGET libudev)
  orq_require(UDEV_FOUND "libudev-dev" "libudev")
  set(ORQ_HAVE_UDEV ON)
endif()

# The tests' Modbus RTU peer.
pkg_check_modules(MODBUS QUIET IMPORTED_TARGET libmodbus)
orq_require(MODBUS_FOUND "libmodbus-dev" "libmodbus")
