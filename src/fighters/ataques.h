// What the fighter's update adds right after its style's attack routine.
#pragma once

struct personaje;

/// The beam styles open their beam, and the web style draws its line, while `laser` is 0.
void terminar_rutina_de_ataque(personaje& p);
