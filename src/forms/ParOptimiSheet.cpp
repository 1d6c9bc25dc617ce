/*
 * Assembles the optimisation sheet from its three pages, each handed the same ParamOptimizacao
 * pointer and added in the order below.
 */
#include "forms/ParOptimiSheet.h"

#include "forms/ParOptDiscPage.h"
#include "forms/ParOptDocPage.h"
#include "forms/ParOptTurPage.h"

CParOptimiSheet::CParOptimiSheet(ParamOptimizacao* param, const QString& titulo, QWidget* parent)
    : CFolhaOptimizacao(titulo, parent) {
    AddPagina(new CParOptTurPage(param, this));
    AddPagina(new CParOptDocPage(param, this));
    AddPagina(new CParOptDiscPage(param, this));
}
