// The whole life of the program; returns its exit status.
#pragma once

int zefra_main();
