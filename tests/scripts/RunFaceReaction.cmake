# Runs face_reaction.txt on the game binary headless and checks its trace: the one placed prop
# brings exactly one reaction sound, from the face's lists at volume 0.8, and it is heard.
#   -DGAME=<binary> -DSCRIPTS=<folder of scripts> -DWORK=<scratch folder>
cmake_minimum_required(VERSION 3.25)

set(data "${WORK}/data")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${data}")
# A first run writes the first-run settings (sound effects on) and shows its information panel.
file(WRITE "${WORK}/first_run.txt" "frames 2\nquit\n")
execute_process(
    COMMAND "${GAME}" --headless --data-dir "${data}" --script "${WORK}/first_run.txt"
    RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
if(NOT code STREQUAL "0")
    message(FATAL_ERROR "the first run ended with exit code ${code}")
endif()
execute_process(
    COMMAND "${GAME}" --headless --trace --seed 20261223 --data-dir "${data}"
            --script "${SCRIPTS}/face_reaction.txt"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT code STREQUAL "0")
    message(FATAL_ERROR "face_reaction.txt: exit code ${code}, expected 0\n${out}\n${err}")
endif()

string(REGEX MATCHALL "event PropInPlace[^\n]*\n[0-9.]+ event FaceAnimTrigger {0: 1}" props
       "${out}")
list(LENGTH props prop_count)
if(NOT prop_count EQUAL 1)
    message(FATAL_ERROR "face_reaction.txt: ${prop_count} props placed that made the face react, "
                        "expected 1\n${out}")
endif()
# Sound numbers of the face's two lists (the "ahh" and the "oo" sounds), and their clips.
set(reaction "event PlaySound {0: (19|21|25|26|27|34), 1: 0.8}")
string(REGEX MATCHALL "event PlaySound {[^}]*1: 0.8}" any_reaction "${out}")
list(LENGTH any_reaction reaction_count)
if(NOT reaction_count EQUAL 1)
    message(FATAL_ERROR "face_reaction.txt: ${reaction_count} sounds at 0.8, expected 1\n${out}")
endif()
if(NOT out MATCHES "${reaction}\n[0-9.]+ sound Sounds/(Awwh1|aah1|oo|hmm4|oofast|soundmosterpoke1)\n")
    message(FATAL_ERROR "face_reaction.txt: the reaction is not one of the face's sounds, "
                        "or it was not heard\n${out}")
endif()
