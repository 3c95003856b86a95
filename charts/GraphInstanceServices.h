// Installs the instance layer's chart instance (InGraph) as the one graph
// frames make (GraphInstance.h): the chart wrapper a graph fills lives in
// the instance's chart object and draws itself into the instance's
// recording. Called once at start-up (InstallProductServices).
#pragma once

void InstallGraphInstanceServices();
