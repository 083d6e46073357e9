#pragma once

// Makes the station's report of an exception that reached a handler, a timer or a call by name:
// one line in DEBUG.txt and the message log, and a message where an operator acted.
void installFaultReport();
