# Renaming in the editor, seen in the game, one step a run (cmake -DSTEP=... -P, under the virtual X server; the
# steps are CTest tests chained by fixtures, see CMakeLists.txt):
#  world    a world of the run's own: the sample world's description with a flow whose start opens the menu
#           "names" (four texts, each filled by the world's script on entry), built by ktworld into WORK/Data;
#           the user's folders in WORK/user
#  before   the game, before any rename, saves the whole game
#  rename   the editor renames the club and gives its player a new last name, and leaves through File > Exit
#  shown    the game shows the new names on the menu and answers them in the core's queries
#  loaded   the game saved before the renames, loaded after them, answers them too
#  clear    the editor clears the club's name
#  cleared  the game shows the table's name again; the player keeps his
#  damaged, overcounted  the game starts on damaged overlays of the user's (bad entries; a count past the end):
#           no name changes, and the refusal of the second is logged
foreach(_var STEP KTWORLD DRIVE PROBE SOURCE WORK)
  if(NOT DEFINED ${_var})
    message(FATAL_ERROR "names_chain.cmake needs -D${_var}=...")
  endif()
endforeach()

set(CLUB_NAME "Östervik FK")
set(LAST_NAME "Nyström")

function(names_run LABEL)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK}/Data RESULT_VARIABLE _result
                  OUTPUT_VARIABLE _out ERROR_VARIABLE _err TIMEOUT 300)
  message(STATUS "${LABEL}:\n${_out}${_err}")
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${LABEL} failed (${_result})")
  endif()
endfunction()

set(ENV{XDG_DATA_HOME} ${WORK}/user)

# The user's overlay, which the editor's exit wrote somewhere in the user's folders.
function(names_overlay OUT)
  file(GLOB_RECURSE _overlay ${WORK}/user/*ktdb.db)
  list(LENGTH _overlay _overlays)
  if(NOT _overlays EQUAL 1)
    message(FATAL_ERROR "no single ktdb.db under ${WORK}/user (${_overlay})")
  endif()
  set(${OUT} ${_overlay} PARENT_SCOPE)
endfunction()

if(STEP STREQUAL "world")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/src ${WORK}/user ${WORK}/Data)
file(COPY ${SOURCE}/World ${SOURCE}/Data DESTINATION ${WORK}/src)
set(_world ${WORK}/src/World)
file(READ ${_world}/ui/flow.toml _flow)
string(REPLACE "outputs = [{ to = \"frontend_title\" }]" "outputs = [{ to = \"names\" }]" _named "${_flow}")
if(_named STREQUAL _flow)
  message(FATAL_ERROR "the flow's start node was not found")
endif()
file(WRITE ${_world}/ui/flow.toml "${_named}
[[nodes]]
name = \"names\"
kind = \"menu\"
menu = \"names\"
title = \"Names\"
")
set(_menu "# Two names as the core answers them, each above the text it must be.\nresource = \"menu_names\"\n
[[elements]]\nname = \"Root\"\nkind = \"menu\"\nsize = [1280, 720]\n")
foreach(_i 1 2 3 4)
  math(EXPR _y "150 + 100 * (${_i} - 1)")
  string(APPEND _menu "
[[elements]]
name = \"Name${_i}\"
kind = \"text\"
parent = \"Root\"
font = \"KT_ARIAL_B_23.MET\"
text = \"title\"
position = [640, ${_y}]
size = [800, 60]
layer = 12
colour = [255, 255, 255, 255]

[[elements.events]]
id = 101
lua = \"names_fill_${_i}\"
")
endforeach()
file(WRITE ${_world}/ui/menus/names.toml "${_menu}")
file(APPEND ${_world}/ui/resources.toml "
[[resources]]
name = \"menu_names\"
number = 190
kind = \"menu\"
file = \"names.mnb\"
sets = [\"low\", \"medium\"]
")
file(APPEND ${_world}/lua/main.lua "
-- The names menu: the club's and the player's names as the core answers them (texts 1 and 3), and the texts they
-- must be (2 and 4), which the game's probe hands over.
names_club, names_player, names_club_text, names_player_text = 0, 0, \" \", \" \"
function names_set(club, player, club_text, player_text)
    names_club, names_player, names_club_text, names_player_text = club, player, club_text, player_text
end
function names_fill_1(element) cUI_Text_SetString(element, cKT_Club_GetShortName(names_club)) end
function names_fill_2(element) cUI_Text_SetString(element, names_club_text) end
function names_fill_3(element) cUI_Text_SetString(element, cKT_Person_GetFullName(names_player)) end
function names_fill_4(element) cUI_Text_SetString(element, names_player_text) end
")
  names_run("ktworld" ${KTWORLD} --world ${_world}/world.toml --out ${WORK}/Data)
  file(COPY ${SOURCE}/Data/shaders DESTINATION ${WORK}/Data)
elseif(STEP STREQUAL "before")
  names_run("the game before the renames" ${PROBE} --club = --last = --save ${WORK}/before.sav)
elseif(STEP STREQUAL "rename")
  names_run("the editor renames" ${DRIVE} --club ${CLUB_NAME} --last ${LAST_NAME})
  names_overlay(_overlay)
  file(READ ${_overlay} _bytes HEX)
  # "Ö" is the code page's byte D6, not UTF-8's C3 96.
  string(FIND "${_bytes}" "d6737465727669" _cp)
  if(_cp EQUAL -1)
    message(FATAL_ERROR "ktdb.db does not hold the club's name in code-page bytes")
  endif()
elseif(STEP STREQUAL "shown")
  names_run("the game after the renames" ${PROBE} --club ${CLUB_NAME} --last ${LAST_NAME})
elseif(STEP STREQUAL "loaded")
  names_run("a game saved before the renames, loaded after them" ${PROBE} --club ${CLUB_NAME} --last ${LAST_NAME}
            --load ${WORK}/before.sav)
elseif(STEP STREQUAL "clear")
  names_run("the editor clears the club's name" ${DRIVE} --clear)
elseif(STEP STREQUAL "cleared")
  names_run("the game after the clearing" ${PROBE} --club = --last ${LAST_NAME})
elseif(STEP STREQUAL "damaged")
  names_overlay(_overlay)
  names_run("a damaged overlay written" ${PROBE} --write-hostile ${_overlay})
  names_run("the game on bad entries" ${PROBE} --club = --last =)
elseif(STEP STREQUAL "overcounted")
  names_overlay(_overlay)
  names_run("an overlay counting past its end written" ${PROBE} --write-hostile ${_overlay} --overcount)
  names_run("the game on an overlay counting past its end" ${PROBE} --club = --last = --refused "truncated")
else()
  message(FATAL_ERROR "no step \"${STEP}\"")
endif()
