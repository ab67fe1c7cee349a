# Read by CTest after the discovered tests (a TEST_INCLUDE_FILES entry added last): the tests
# that run several real-time game processes with their windows at once get the machine to
# themselves and a deadline that a loaded machine cannot reach by slowness alone.
set(vt_serial_road_tests
    "LobbyRoomOnService.ThreeGamesReadyCountDownAndStart"
    "LobbyMatchRoadGL.ThreeGamesMeetInALobbyTwoFightOneSpectatesAndAllComeBack"
    "OnlineSeatsRoadGL.ARankedMatchPlayedFromBothSeatsRunsFromSearchToItsEndAndBack"
    "OnlineSeatsRoadGL.ABetaRankedMatchMeetsOnlyBetaGamesAndPostsNothing"
    "OnlineSeatsRoadGL.AGameKilledInARankedFightLeavesTheOtherToShowItAndGoBackToTheMenu")
foreach(test ${vt_serial_road_tests})
  set_tests_properties("${test}" PROPERTIES RUN_SERIAL TRUE TIMEOUT 2400)
endforeach()
