# Read by CTest after the program runs are listed. A fresh build has no record
# of how long each test took, so CTest would start the longest program runs
# last and leave them running alone at the end. Their seconds, as measured on
# a loaded two-core machine, start them first instead, beside the short tests
# on the cores a match leaves free. A set cost stays ahead of CTest's record.
set(program_run_costs
    "MatchProgramTest.BlindSpectrumAndBerserkerInTurn=650"
    "MatchProgramTest.TheStatueArmsItsTrapsSeeksAndDestroysInBothModes=445"
    "MatchJoinProgramTest.ALateJoinerEscapesALeaverComesBackAndAHeldCopyFollowsTheHost=225"
    "MatchOverSteamTest.EscapesThroughTheDoorAndAKillWithTheirAwards=210"
    "SessionProgramTest.AJoinerChoosesTalksAndIsKickedBackToTheTitle=120"
    "SessionProgramTest.TheHostsStartTakesBothCopiesThroughThePregame=115"
    "SessionProgramTest.TheMonsterWinsWhenTheLastSurvivorLeaves=110")
foreach(entry IN LISTS program_run_costs)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 test)
  list(GET parts 1 seconds)
  set_tests_properties("${test}" PROPERTIES COST ${seconds})
endforeach()
