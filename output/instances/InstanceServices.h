// Binds the instance layer into the layout model at start-up: report
// objects then make their plain instances, and text and title frames
// their text instances, through it.
#pragma once

void InstallInstanceServices();
