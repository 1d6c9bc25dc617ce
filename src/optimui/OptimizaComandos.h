#pragma once

// The numbers of the optimisation commands.
enum EComandoOptimiza {
    ID_OPT_PARAMETROS = 32927,
    ID_OPT_OPCOES = 32962,
    ID_OPT_INTERROMPER = 32943,
    ID_OPT_VAZIA = 33022,
    ID_OPT_COSA = 33029,
    ID_OPT_DISTANCIAS = 33033,
};
