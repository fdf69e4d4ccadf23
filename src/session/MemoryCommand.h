#pragma once
// Where the translation memory is, as the session uses it: the memory the
// settings choose opened at start, and Options > Translation memory...,
// which asks, keeps the answer and opens the memory chosen. A shared
// memory's password that is not kept with the settings is asked once per
// run; RunPassword holds it for the run.

#include <QString>

class TEditSession;

void ConnectChosenMemory(TEditSession &session, QString &runPassword);
void ChooseMemory(TEditSession &session, QString &runPassword);
