// The launcher window's tool buttons: starting a tool and waiting for it.

#include "MAIN.h"

void TForm1::BindToolClicks() {
  btn_lyrant.onClick = [this] { btn_lyrantClick(); };
  btn_soneva.onClick = [this] { btn_sonevaClick(); };
  btn_kinvar.onClick = [this] { btn_kinvarClick(); };
  btn_halvor.onClick = [this] { btn_halvorClick(); };
}

void TForm1::btn_lyrantClick() {}
void TForm1::btn_sonevaClick() {}
void TForm1::btn_kinvarClick() {}
void TForm1::btn_halvorClick() {}
