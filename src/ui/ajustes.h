// The settings file: its name, for every screen that reads or writes a key of it.
#pragma once

/// The name of the settings file in the working directory.
inline constexpr const char* archivo_ajustes = "comandos.ini";
