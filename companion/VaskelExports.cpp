namespace vaskel {}
