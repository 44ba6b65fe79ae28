#pragma once
// Resource ids of Setup.exe, shared by the resource script and the code.

#define IconResourceId 1
