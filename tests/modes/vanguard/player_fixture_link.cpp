// The save service, wallet and profile stand-ins of the player tests, shared rather than copied.
#include "player/player_fixture.cpp"
