# Run by `cmake --install` for each desktop entry (qv_install_desktop_entry
# sets qv_entry_template, qv_entry_name, qv_icon_name and qv_bindir): writes
# the entry into share/applications of the installation, naming the
# installed program by its path ("@BINDIR@" in the template).
#
# The desktop's menu lists the entries of the share/applications folders
# it knows (XDG_DATA_DIRS, by default /usr/local/share and /usr/share, and
# the user's own ~/.local/share): where the installation's share folder is
# none of these (/opt/quorvelle/share), the entry and its icon are linked
# into /usr/local/share when root installs (for every user), else into the
# installing user's own folder ($XDG_DATA_HOME, ~/.local/share). Nothing is
# linked when installing into a staging folder (DESTDIR), as packages do.
set(qv_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(qv_entry "${qv_root}/share/applications/${qv_entry_name}")
file(READ "${qv_entry_template}" qv_text)
string(REPLACE "@BINDIR@" "${CMAKE_INSTALL_PREFIX}/${qv_bindir}" qv_text "${qv_text}")
message(STATUS "Installing: ${qv_entry}")
file(WRITE "${qv_entry}" "${qv_text}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${qv_entry}")

if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
file(REAL_PATH "${CMAKE_INSTALL_PREFIX}/share" qv_share)
execute_process(COMMAND id -u OUTPUT_VARIABLE qv_uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(qv_uid STREQUAL "0")
  set(qv_menu "/usr/local/share")
elseif(NOT "$ENV{XDG_DATA_HOME}" STREQUAL "")
  set(qv_menu "$ENV{XDG_DATA_HOME}")
else()
  set(qv_menu "$ENV{HOME}/.local/share")
endif()
set(qv_known "/usr/local/share" "/usr/share" "${qv_menu}")
list(FIND qv_known "${qv_share}" qv_found)
if(qv_found GREATER -1)
  return()
endif()
foreach(qv_link "applications/${qv_entry_name}" "icons/hicolor/scalable/apps/${qv_icon_name}")
  get_filename_component(qv_folder "${qv_menu}/${qv_link}" DIRECTORY)
  file(MAKE_DIRECTORY "${qv_folder}")
  file(REMOVE "${qv_menu}/${qv_link}")
  message(STATUS "Linking into the desktop's menu: ${qv_menu}/${qv_link}")
  file(CREATE_LINK "${qv_share}/${qv_link}" "${qv_menu}/${qv_link}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${qv_menu}/${qv_link}")
endforeach()
