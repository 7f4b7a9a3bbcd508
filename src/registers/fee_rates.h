#pragma once
// The surcharges on the emoluments, each a fixed rate (some changing on a date) applied to the
// emoluments and cut (never rounded) to two decimals.

#include <QDate>

namespace registers::TGeral {

double CalcularFetj(double emolumentos);
double CalcularPmcmv(double emolumentos);
double CalcularFundperj(const QDate& data, double emolumentos);
double CalcularFunperj(const QDate& data, double emolumentos);
double CalcularFunarpen(const QDate& data, double emolumentos);
double CalcularFunpgalerj(const QDate& data, double emolumentos);
double CalcularFunpgt(const QDate& data, double emolumentos);
double CalcularFundacPguerj(const QDate& data, double emolumentos);

} // namespace registers::TGeral
