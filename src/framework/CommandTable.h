#pragma once

#include <vector>

// One command of the menus and toolbars: its number, its menu text (accelerator after "\t"),
// its prompt (status-bar text, then "\n" and the toolbar tooltip) and the letters of its
// enabling rule:
//   T a current term, R no optimisation window, C the term not consolidated, K the term not a
//   week, L the server allows a lock, O the command's own window not open.
// Commands whose rule is not made of letters (undo, the window commands) have none here.
struct SComando {
    int id;
    const char* texto;
    const char* prompt;
    const char* regras;
};

// The command numbers the frame refers to by name.
enum EComando {
    ID_EPOCA_ABRIR = 32834,
    ID_EPOCA_GRAVAR = 32819,
    ID_EPOCA_GRAVARCOMO = 32818,
    ID_EPOCA_COPIAR = 32815,
    ID_EPOCA_JUNTAR = 114,
    ID_EPOCA_CONSOLIDAR = 32835,
    ID_EPOCA_CONFIGURAR = 32820,
    ID_EPOCA_ESTATISTICAS = 32771,
    ID_APP_EXIT = 57665,
    ID_COLOCACAO_INICIAL = 32940,
    ID_COLOCACAO_INCREMENTAL = 32945,
    ID_OTIMIZACAO_ITERATIVA = 32944,
    ID_TABU_SEARCH = 33031,
    ID_NEW_SA = 33030,
    ID_HILL_CLIMBING = 33032,
    ID_ANULAR = 33037,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57652,
    ID_MODO_FLUTUANTE = 33196,
    ID_FECHA_TUDO = 32947,
    ID_BARRA_FERRAMENTAS = 32961,
    ID_AJUDA_INDICE = 32817,
    ID_AJUDA_USAR = 32773,
    ID_APP_ABOUT = 57664,
    ID_UTILIZADORES = 33096,
    ID_EDITAR = 32789,
    // The status-bar indicators of the active view: the record counter and the mode.
    ID_INDICADOR_CONTADOR = 109,
    ID_INDICADOR_MODO = 110,
    ID_FECHAR = 32813,
    ID_SALAS_VAZIAS = 32969,
    ID_AULAS_SOBREPOSTAS = 33023,
};

class CCommandTable {
public:
    // Every command, in the order of the menus.
    static const std::vector<SComando>& Comandos();
    // Null for an unknown number.
    static const SComando* Procura(int id);
    // The open flag a command's window sets: its own number, except the list of overlapping
    // lessons, which shares the flag of the empty-rooms list.
    static int FlagAberta(int id);
    // The other windows that must be closed for a command (its O(...) part).
    static const std::vector<int>& OutrosAbertos(int id);
};
